// The program durvo-trj, which maintains trajectory files.

#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "cli/console.h"
#include "support/atomicfile.h"
#include "trajectory/trjfile.h"

namespace {

// The exit status for trouble with files or output, while usage errors end with the default status
// of fatal.
constexpr int EXIT_FILE_ERROR = 8;

constexpr const char* HELP =
    "Welcome to durvo-trj : durvo trajectory file utility.\n"
    "\n"
    "SYNOPSIS\n"
    "  durvo-trj [-h]\n"
    "  durvo-trj [-t] <trajectory_file.trj>\n"
    "\n"
    "OPTIONS \n"
    " -h               The option -h displays this help.\n"
    " -t               Truncate the specified trajectory. Drops all frames in \n"
    " \t\t  trajectory, except for the last one.\n"
    "\n"
    "For additional details see the man page.\n";

// Returns what went wrong, so that the temporary file is gone before the program ends.
std::optional<std::string> keepLastFrame(trjfile& input, const std::string& name) {
  double time = 0;
  std::vector<double> state(input.get_neq());
  if (!input.seek(-1) || !input.read_frame(&time, state.data())) {
    return "Error reading the last frame of " + inQuotes(name) + ": " + systemError() + ".";
  }

  atomicfile replacement(name, "trajectiry.tmp.XXXXXX");
  if (!replacement.created()) return "Error creating temporary file.";
  trjfile output;
  // The chain stops at the first failure. The file must be closed before sync, so that buffered
  // data has reached it, and synced before commit, so that the name does not come to stand for
  // data that is not yet on disk.
  if (!output.open(replacement.path(), true) ||
      !output.write_frame(input.get_neq(), &time, state.data()) || !output.close() ||
      !replacement.sync()) {
    return "Error writing the truncated copy of " + inQuotes(name) + ": " + systemError() + ".";
  }
  if (!replacement.commit()) return "Error renaming the created trajectory file " + inQuotes(name);
  return std::nullopt;
}

// Checks the file from the general to the particular: whether it opens, reads without error, has
// no tail of zeros, and holds a sensible state size and at least one frame. A file with a single
// frame is left untouched and counts as success.
void truncateTrajectory(const std::string& name) {
  trjfile input;
  if (!input.open(name, false)) {
    fatal("Error opening input trajectory file " + inQuotes(name) + ".", EXIT_FILE_ERROR);
  }
  const int64_t frames = input.size();
  const int32_t neq = input.get_neq();
  const std::optional<std::string> zeros = input.zeroTail();
  // size, get_neq and zeroTail come first and are judged together here; their results mean nothing
  // after a read error.
  if (!input.good()) {
    fatal("Error reading the trajectory " + inQuotes(name) + ": " + systemError() + ".",
          EXIT_FILE_ERROR);
  }
  if (zeros) fatal("The trajectory " + inQuotes(name) + ' ' + *zeros + ".", EXIT_FILE_ERROR);
  if (neq <= 0) {
    fatal("Trajectory file is corrupt or incompletely formed.", EXIT_FILE_ERROR);
  }
  if (frames == 0) fatal("Trajectory must contain at least one frame.", EXIT_FILE_ERROR);
  if (frames == 1) {
    warn("Trajectory already contains only one frame, nothing to do.");
  } else if (const auto failure = keepLastFrame(input, name)) {
    fatal(*failure, EXIT_FILE_ERROR);
  }
}

}  // namespace

int main(int argc, char** argv) {
  bool help = false, truncate = false;
  // nextOption ends the program on an unknown letter, so whatever is not h must be t.
  for (int letter; (letter = nextOption(argc, argv, "ht")) != -1;) {
    (letter == 'h' ? help : truncate) = true;
  }
  if (help && truncate) usageError("Only one of -h or -t may be specified at the same time.");
  if (!help && !truncate) usageError("Some action needs to be specified via -h or -t options.");
  // Set before any writing, so that an exceeded file size shows up as a failed write and
  // keepLastFrame can return and drop its temporary file.
  surviveFailedWrites();

  if (help) {
    print(HELP, EXIT_FILE_ERROR);
  } else if (argc - optind != 1) {
    usageError("There must be exactly one non-option argument -- trajectory file name.");
  } else {
    truncateTrajectory(argv[optind]);
  }
  return 0;
}
