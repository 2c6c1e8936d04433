// The command line of durvo.
#pragma once

#include <optional>
#include <string>

struct options {
  bool help = false;
  bool versions = false;
  bool verbose = false;
  bool interactive = false;
  bool simulateOnly = false;
  bool process = false;
  bool follow = false;
  int nc = 0;   // this job
  int nj = 1;   // all jobs
  int fn = -1;  // the frames that they share; all stored ones if negative
  std::string outputName = "OUT";
  std::optional<std::string> scriptFile;
};

// A faulty command line ends the program.
options parseOptions(int argc, char** argv);
