/*
 * Checks how the two programs judge their command lines: usage errors, unusable names, help and
 * versions. Each command runs in a shell, and mostly its whole outcome is compared, that is exit
 * code, standard output and standard error. A complaint that went to the wrong stream, or came
 * with the wrong code, would fail as surely as a wrong wording.
 */
#include "harness/programs.h"

namespace {

using testing::MatchesRegex;
using Options = Programs;

// Ends every usage error of both programs, but not the errors about names and script files below.
const std::string HINT = "Please use -h option to see help or check the man page.\n";

TEST_F(Options, UsageErrors) {
  const std::string oneScript =
      "There must be exactly one non-option filename argument, the durvo script.\n";
  const std::string oneTrajectory =
      "There must be exactly one non-option argument -- trajectory file name.\n";
  // An option after the filename counts as another argument, so "m.ijs -s" has two. Numbers are
  // checked while options are read: "-c x -h" complains rather than helps, and "-c x -z" reports
  // both mistakes in order. 2147483648 is one more than the largest 32-bit integer. For "-c -1"
  // the hint is the entire message.
  const std::pair<std::string, std::string> cases[] = {
      {"durvo", oneScript},
      {"durvo m.ijs -s", oneScript},
      {"durvo -ps -c 1 m", "Only one of -h, -i, -p, -s may be specified at the same time.\n"},
      {"durvo -c 1", "Current job number must be less than total amount of jobs, but 1>=1 .\n"},
      {"durvo -j 2 -n 5",
       "Parallel processing can be used only when simulation is inactive, no 2 jobs.\n"},
      {"durvo -n 5",
       "Number of frames can only be set when simulation is inactive, no 5 frames.\n"},
      {"durvo -n 0 -V m", "No positional aruments allowed.\n"},
      {"durvo -i a b", "Interactive mode may specify the filename argument, the durvo script.\n"},
      {"durvo -c x -h", "x: not a decimal number\n"},
      {"durvo -n 5x", "5x: extra characters at end: x\n"},
      {"durvo -j 2147483648", "2147483648 out of range of type long\n"},
      {"durvo -c -1", ""},
      {"durvo -c x -z", "x: not a decimal number\ndurvo: unknown option -- z\n"},
      {"durvo -o", "durvo: option requires an argument -- o\n"},
      {"durvo-trj", "Some action needs to be specified via -h or -t options.\n"},
      {"durvo-trj -ht", "Only one of -h or -t may be specified at the same time.\n"},
      {"durvo-trj -t", oneTrajectory},
      {"durvo-trj -t a -h", oneTrajectory},
      {"durvo-trj -x", "durvo-trj: unknown option -- x\n"}};
  for (const auto& [command, message] : cases) {
    EXPECT_EQ(shell(command), (outcome{9, "", message + HINT})) << command;
  }
}

TEST_F(Options, NamesThatCannotBeUsed) {
  // An empty name, a leading digit, an underscore, a dot and a byte outside ASCII. The quotes in
  // the command let the empty name arrive as an argument.
  for (std::string name : {"", "2x", "x_y", "x.y", "\xe9"}) {
    EXPECT_EQ(shell("durvo -o '" + name + "' m"),
              (outcome{9, "", "Invalid output variable name \"" + name + "\".\n"}));
  }
  // The double dash ends the options, so -m is taken as a script name.
  EXPECT_EQ(shell("durvo -- -m"), (outcome{9, "", "Error opening script file: -m .\n"}));
  EXPECT_THAT(shell("durvo ."), FailsWith("\".\": Is a directory"));
}

TEST_F(Options, HelpAndVersions) {
  const std::string help = readFile(SOURCE_DIR "/tests/cli/durvo-help.txt");
  EXPECT_THAT(shell("durvo -h"), Prints(help));
  EXPECT_THAT(shell("durvo-trj -h more"),
              Prints(readFile(SOURCE_DIR "/tests/cli/durvo-trj-help.txt")));

  const outcome versions = shell("durvo -V -i");
  // The pattern must match the entire output. Excluding newlines from the wildcards keeps each
  // component on its own line.
  EXPECT_THAT(versions.out, MatchesRegex("DURVO     0.4.6\nFFTW      fftw-3[^\n]*\n"
                                         "SUNDIALS  6[0-9.]*\nJ         j9[^\n]*\n"));
  // Built from the versions just printed, because they depend on the installed libraries. Together
  // with the help, each line is indented by one space.
  std::string both = help + "\nComponent versions:\n";
  for (const std::string& line : linesOf(versions.out)) both += ' ' + line + '\n';
  EXPECT_THAT(shell("durvo -h -V"), Prints(both));
}

}  // namespace
