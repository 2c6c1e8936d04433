/*
 * Runs the example scripts as a user would and holds them against their own comments, known
 * results and the README. The fixture first copies the scripts alone, so each test starts without
 * earlier trajectories. The commands are read from the scripts themselves, so an example and its
 * instructions cannot drift apart. The last test installs the programs and runs them from a moved
 * directory.
 */
#include <cmath>

#include "harness/programs.h"

namespace {

using testing::HasSubstr;
using testing::Not;

// The closing quote stands before the asterisk in the copy command, so the shell expands the
// pattern but tolerates spaces in the path.
class Examples : public Programs {
 protected:
  // Without the trajectories and pictures that a user's own runs have left there.
  Examples() { shell("cp '" SOURCE_DIR "'/examples/*.ijs ."); }

  // The numbers of the last line that an example prints.
  std::vector<double> lastLine(const std::string& example) {
    // J writes negative numbers with an underscore, which the stream below would not read as a
    // minus sign.
    const outcome run = shell("durvo " + example + " | tail -n 1 | tr _ -");
    EXPECT_THAT(run, Succeeds());
    std::istringstream line(run.out);
    return {std::istream_iterator<double>(line), {}};
  }
};

TEST_F(Examples, EachRunsAsItsCommentsSay) {
  // The list is made once, before the commands add files of their own.
  for (const std::string& example : filesIn(".")) {
    int commands = 0;
    for (const std::string& line : linesOf(readFile(example))) {
      if (!line.starts_with("NB.   durvo")) continue;
      ++commands;
      // Drops the six characters "NB.   ", leaving the command from durvo on.
      const outcome run = shell(line.substr(6));
      EXPECT_EQ(run.code, 0) << line << '\n' << run;
      // gnuplot warns that the first frame is a single point.
      for (const std::string& said : linesOf(run.err))
        ASSERT_THAT(said, HasSubstr("empty x range"));
    }
    // Otherwise an example whose comments name no command would pass without being run.
    EXPECT_GT(commands, 0) << example;
  }
  // The pictures were made by the commands in the loop.
  EXPECT_THAT(shell("pamfile stripes.pgm").out, HasSubstr("256 by 256"));
  EXPECT_THAT(shell("pamfile dipole.pgm").out, HasSubstr("320 by 320"));
}

TEST_F(Examples, TheirPhysicsIsRight) {
  EXPECT_NEAR(lastLine("robertson.ijs").at(1), 0.03898, 0.0004);
  EXPECT_NEAR(lastLine("spin.ijs").at(3), std::tanh(0.2 * 20 - std::atanh(std::sqrt(0.5))), 0.002);
  EXPECT_NEAR(lastLine("cooling.ijs").at(3), 0.19982, 0.0002);
}

TEST_F(Examples, LorenzShowsItsPlotEveryTime) {
  // The command is in the script's second line, after "NB.".
  const std::string command = linesOf(readFile("lorenz.ijs")).at(1).substr(3);
  const outcome first = shell(command);
  EXPECT_EQ(std::ranges::count(first.out, '\f'), 401);
  // The second run finds the files that the first left behind and must still show the same.
  EXPECT_EQ(shell(command), first);
}

TEST_F(Examples, TheReadmeShowsTheRealOutput) {
  const std::string readme = readFile(SOURCE_DIR "/README.md");
  const std::string script = readFile("oscillator.ijs");
  // The comparison starts at the first assignment and so leaves out the opening comments.
  EXPECT_THAT(readme, HasSubstr(script.substr(script.find("T =:"))));
  EXPECT_THAT(readme, HasSubstr("oscillator.ijs\n" + shell("durvo oscillator.ijs").out + "```"));
}

TEST_F(Examples, InstalledProgramsDoNotNeedTheBuildTree) {
  // Moving the installed tree breaks any path that still points to where it was installed.
  ASSERT_THAT(shell(CMAKE_COMMAND " --install '" BUILD_DIR "' --prefix staged && mv staged moved"),
              Succeeds());
  if (!std::filesystem::exists("moved/lib")) GTEST_SKIP() << "built with the user's own J";
  EXPECT_THAT(shell("ldd moved/bin/durvo moved/bin/durvo-trj").out, Not(HasSubstr(BUILD_DIR)));
  // Extended integers need the libgmp.so beside libj.so.
  EXPECT_THAT(shell("echo '2 ^ 70x' | env -i moved/bin/durvo -i").out,
              HasSubstr("1180591620717411303424"));
  // An empty environment offers no library path, so the program must find its libraries by itself.
  EXPECT_THAT(filesIn("moved/share/man/man1"), testing::ElementsAre("durvo-trj.1", "durvo.1"));
}

}  // namespace
