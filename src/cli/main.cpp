// The program durvo.

#include <fftw3.h>
#include <sundials/sundials_version.h>

#include <cstdio>
#include <iostream>
#include <sstream>

#include "cli/console.h"
#include "cli/modes.h"
#include "cli/options.h"
#include "simulator/heap.h"
#include "verbs/verbose.h"

namespace {

// DURVO_VERSION has to be a string literal, since it is joined to its neighbours at compile time.
constexpr const char* HELP = "Welcome to durvo " DURVO_VERSION R"( : mervanth.

SYNOPSIS
  durvo [-h] [-V]
  durvo [-v] [-i]
  durvo [-o out] [-v] <script file>
  durvo [-s] [-v] <script file>
  durvo [-p] [-v] [-f] [-c nc] [-j nj] [-n fn] [-o out] <script file>

OPTIONS
 -h               The option -h or invocation with no arguments displays help.
 -V               Display versions of durvo and of the libraries used.
 -i               Interactive mode, enters read-eval-print loop with all the
                  durvo library functions defined. Similar in function to
                  jconsole, useful for developing and testing individual sentences.
 -s               Simulation only, disable processing of OUT blocks.
 -p               Processing only, disable simulation.
 -v               Display progress of some long running verbs. Progress reports
                  are printed to stderr as a running percentage. Currently
                  int and rasterplot (when computing LIC) will do this.
 -c nc            Job number of the current instance in the parallel job
                  array. Must be 0<=nc<nj. Default: 0.
 -j nj            Total number of jobs in the parallel job array. Default: 1.
 -n fn            Maximum number of frames to process. Processing stops, after
                  processing this many frames. Default: number of frames
                  in the trajectory file.
 -f               Follow. Wait and follow past the end of the trajectory file
                  (like "tail -f"). In case of parallel processing the -f
                  option applies to the last job in the array (with nc=nj-1).
                  Please note that it is absolutely necessary to give -n option
                  in this case.
 -o out           The name of output variable to gather output from.
                  Default: OUT

For additional details see the man page.
)";

// Starts a J engine just to ask for its version with 9!:14, so main must have called bindJ by
// then. After the help text the list gets a heading and is indented to match.
void printVersions(bool afterHelp) {
  char sundials[64] = "";
  SUNDIALSGetVersion(sundials, sizeof sundials);
  jengine j;
  j.run("v =: 9!:14 ''");

  const char* indent = afterHelp ? " " : "";
  std::ostringstream text;
  if (afterHelp) text << "\nComponent versions:\n";
  text << indent << "DURVO     " << DURVO_VERSION << '\n'
       << indent << "FFTW      " << fftw_version << '\n'
       << indent << "SUNDIALS  " << sundials << '\n'
       << indent << "J         " << j.get("v") << '\n';
  print(text.str());
}

// Read whole, so that a read error cannot pass for the end of the script.
std::string readScript(const std::string& name) {
  const auto close = [](std::FILE* file) { std::fclose(file); };
  // The deleter is not called for a null pointer, so standard input, which is read through a plain
  // pointer, stays open.
  const std::unique_ptr<std::FILE, decltype(close)> opened(
      name == "-" ? nullptr : std::fopen(name.c_str(), "r"));
  std::FILE* file = name == "-" ? stdin : opened.get();
  if (!file) fatal("Error opening script file: " + name + " .");

  std::string source;
  char block[BUFSIZ];
  // A terminal reports its end only once.
  while (!std::feof(file)) {
    // A short read is appended as it is; the error check then tells a failure from the end of the
    // file. The size is passed along, so zero bytes in a script survive.
    source.append(block, std::fread(block, 1, sizeof block, file));
    if (std::ferror(file)) {
      fatal("Cannot read the script " + inQuotes(name) + ": " + systemError() + ".");
    }
  }
  return source;
}

// The order matters: the output variable is set before the script is loaded, and requireOutput
// comes after loading and before start. The failures found here end the program before any frame
// is printed.
int runScript(const options& given) {
  durvo simulator;
  if (!simulator.setOutputVariable(given.outputName)) {
    fatal("Invalid output variable name " + inQuotes(given.outputName) + ".");
  }
  // Only interactive mode gets here without a script, and it then loads an empty one.
  std::istringstream source(given.scriptFile ? readScript(*given.scriptFile) : "");
  if (!simulator.load(source)) {
    fatal("The script ends within the first word of a sentence; it seems to be cut off.");
  }
  // Returns before the file name is dereferenced below, which would be undefined without a script.
  // In the other modes checkArgumentCount has made sure that there is one.
  if (given.interactive) return simulator.interactive();

  if (!given.simulateOnly) simulator.requireOutput();
  // A script from standard input has no file name to pass on, so start gets an empty one.
  simulator.start(given.scriptFile == "-" ? "" : *given.scriptFile);
  // Without -p the model is integrated, and -s merely silences the printing inside simulate.
  if (given.process) {
    process(simulator, given);
  } else {
    simulate(simulator, given);
  }
  simulator.finish();
  return 0;
}

}  // namespace

// parseOptions comes first, because a faulty command line should end the program before J is set
// up. Help and versions may be asked for together; either one keeps a script from being run, and
// parseOptions has then already refused positional arguments.
int main(int argc, char** argv) {
  const options given = parseOptions(argc, argv);
  verbose = given.verbose;
  // The prompt has no stored work to report on, and should end when nobody reads it.
  if (!given.interactive) surviveFailedWrites();
  keepFreedMemory();
  // At the prompt J's stream is standard output; in the other modes it is standard error, apart
  // from the frames that print writes to standard output.
  jengine::bindJ(given.interactive ? std::cout : std::cerr);

  if (given.help) print(HELP);
  if (given.versions) printVersions(given.help);
  return given.help || given.versions ? 0 : runScript(given);
}
