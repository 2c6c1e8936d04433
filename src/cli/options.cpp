/*
 * Turns the command line into an options value or ends the program with a usage error.
 * parseOptions fetches letters through nextOption and hands each to takeOption; the checks run
 * once all letters are in, so the order of the options does not matter. getopt's globals link the
 * steps: optarg holds until the next call, and optind marks the first positional argument after
 * the loop.
 */
#include "cli/options.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "cli/console.h"

namespace {

// These two return 0 on success.
int parseDecimal(const std::string& text, int& value) {
  char* rest = nullptr;
  const long number = std::strtol(text.c_str(), &rest, 10);
  if (rest == text.c_str()) {
    warn(text + ": not a decimal number");
  } else if (*rest != '\0') {
    warn(text + ": extra characters at end: " + rest);
  } else if (number < INT_MIN || number > INT_MAX) {
    warn(text + " out of range of type long");
  } else {
    value = static_cast<int>(number);
    return 0;
  }
  return 1;
}

// A negative number fails here without a warning of its own; the usage error from parseOptions is
// all that is printed.
int parseNonNegativeInt(const std::string& text, int& value) {
  return parseDecimal(text, value) != 0 || value < 0;
}

// False if the option's argument is faulty.
bool takeOption(int letter, options& given) {
  if (letter == 'h') given.help = true;
  if (letter == 'V') given.versions = true;
  if (letter == 'v') given.verbose = true;
  if (letter == 'i') given.interactive = true;
  if (letter == 's') given.simulateOnly = true;
  if (letter == 'p') given.process = true;
  if (letter == 'f') given.follow = true;
  if (letter == 'o') given.outputName = optarg;
  if (letter == 'c') return parseNonNegativeInt(optarg, given.nc) == 0;
  if (letter == 'j') return parseNonNegativeInt(optarg, given.nj) == 0;
  if (letter == 'n') return parseNonNegativeInt(optarg, given.fn) == 0;
  return true;
}

void checkCombination(const options& given) {
  using std::to_string;
  // The flags add up as 0 or 1. -V is not counted, so it may accompany -h.
  if (given.help + given.interactive + given.process + given.simulateOnly > 1) {
    usageError("Only one of -h, -i, -p, -s may be specified at the same time.");
  }
  // This also rejects -j 0, since nc is at least 0; jobSlice can thus divide by the number of
  // jobs.
  if (given.nc >= given.nj) {
    usageError("Current job number must be less than total amount of jobs, but " +
               to_string(given.nc) + ">=" + to_string(given.nj) + " .");
  }
  if (!given.process && given.nj > 1) {
    usageError("Parallel processing can be used only when simulation is inactive, no " +
               to_string(given.nj) + " jobs.");
  }
  if (!given.process && given.fn > 0) {
    usageError("Number of frames can only be set when simulation is inactive, no " +
               to_string(given.fn) + " frames.");
  }
}

// Interactive mode takes a script or none, and the modes that run a script need exactly one. Help
// and versions take none.
void checkArgumentCount(const options& given, int count) {
  if (given.help || given.versions) {
    if (count > 0) usageError("No positional aruments allowed.");
  } else if (given.interactive) {
    if (count > 1) {
      usageError("Interactive mode may specify the filename argument, the durvo script.");
    }
  } else if (count != 1) {
    usageError("There must be exactly one non-option filename argument, the durvo script.");
  }
}

}  // namespace

options parseOptions(int argc, char** argv) {
  options given;
  // The verdict on one option is looked at after the next has been fetched, so a bad last argument
  // is still caught: usageError comes before the test for -1.
  for (bool parsed = true;;) {
    // A fault in the following option is reported as well.
    const int letter = nextOption(argc, argv, "hispfVvc:j:n:o:");
    if (!parsed) usageError();
    if (letter == -1) break;
    parsed = takeOption(letter, given);
  }
  checkCombination(given);
  checkArgumentCount(given, argc - optind);
  if (optind < argc) given.scriptFile = argv[optind];
  return given;
}
