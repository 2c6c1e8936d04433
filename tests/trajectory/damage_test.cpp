// What both programs and loadtrj make of a trajectory on a disk that fails.

#include "harness/programs.h"

namespace {

namespace fs = std::filesystem;
using testing::AllOf;
using testing::AnyOf;
using testing::HasSubstr;

// Makes a genuine trajectory by a short run, then lets tests replace its bytes through store and
// run the commands in users on it. The name stays the same, so durvo m.ijs meets the altered file
// as its own.
class Damage : public Programs {
 protected:
  void SetUp() override {
    ASSERT_THAT(simulate("T =: 0\nS =: 0\ndSdT =: 0\nOUT =: \": T\nT =: 3 <. T + 1\n"), Succeeds());
    file = trajectory();
    fs::create_directory("other");
    // This script reads the trajectory through loadtrj instead of continuing it, and lives in a
    // directory of its own.
    writeFile("other/load.ijs", "S =: loadtrj '" + file + "'\nT =: 0\ndSdT =: 0\nOUT =: \": S\n");
    users = {{"durvo m.ijs", 9},
             {"durvo -p m.ijs", 9},
             {"durvo -p other/load.ijs", 9},
             {"durvo-trj -t " + file, 8}};
  }

  void store(const std::string& bytes) {
    writeFile(file, bytes);
    // A trajectory left there by an earlier command must not influence the next one.
    shell("rm -f other/*.trj");
  }

  std::string file;
  std::vector<std::pair<std::string, int>> users;  // each with its exit code for a faulty file
};

TEST_F(Damage, AFailedLookAtTheLengthIsNoEmptyFile) {
  const std::string bytes = trajectoryBytes(1, {{0, 5}, {1, 6}});
  for (const auto& [command, code] : users) {
    // Counts which fstat call is made to fail. The file named failed shows that the run got as far
    // as that call; when it is absent, the command made fewer calls and the loop ends.
    int call = 1;
    for (;; ++call) {
      SCOPED_TRACE(command + ", call " + std::to_string(call));
      store(bytes);
      const outcome run =
          shell("ASAN_OPTIONS=verify_asan_link_order=0 LD_PRELOAD='" FAILING_FSTAT_LIBRARY
                "' FAILING_FSTAT=" +
                std::to_string(call) + ' ' + command);
      if (!fs::remove("failed")) break;
      EXPECT_EQ(run.code, code) << run;
      EXPECT_THAT(run.err, AnyOf(HasSubstr("Input/output error"), HasSubstr("Error opening")));
      // A run that took the failed call for a length of zero could start the file afresh and lose
      // the stored frames.
      EXPECT_TRUE(readFile(file).starts_with(bytes));
    }
    // At least the first three calls have been made to fail for this command.
    EXPECT_GT(call, 3);
  }
}

TEST_F(Damage, ATailOfZerosIsRefusedAndLeftAlone) {
  const frame zeros(2);
  // The number is the length that the message proposes: 8 bytes of header and 16 for each frame
  // kept, so 40 keeps two frames and 24 keeps one. With nothing but zeros, the first frame still
  // counts as genuine.
  const std::pair<std::vector<frame>, int> cases[] = {
      {{{1, 5}, {2, 6}, zeros}, 40},
      {{{-1, 5}, {-2, 6}, zeros}, 40},
      {{{0, 5}, zeros}, 24},
      {{zeros, zeros}, 24},
      {{{-3, 5}, {-2, 0}, zeros, zeros, zeros}, 40}};
  for (const auto& [stored, length] : cases) {
    const std::string bytes = trajectoryBytes(1, stored) + "torn";
    for (const auto& [command, code] : users) {
      store(bytes);
      const outcome run = shell(command);
      EXPECT_EQ(run.code, code) << command;
      EXPECT_THAT(run.err, AllOf(HasSubstr(file), HasSubstr("cut to " + std::to_string(length))));
      EXPECT_EQ(readFile(file), bytes);
    }
  }

  // Frame 31 keeps its time, and loses its state with the second sector.
  store(trajectoryBytes(1, std::vector(40, frame{1, 1})).substr(0, 512) + std::string(512, '\0'));
  // The first 512 bytes hold the header, frames 0 to 30 and the time of frame 31. Frame 31 is
  // dropped with the rest, which leaves 8 + 31 * 16 = 504.
  EXPECT_THAT(shell("durvo m.ijs"), FailsWith("cut to 504 bytes"));
}

TEST_F(Damage, ATrueFrameOfZerosIsKept) {
  const frame zeros(2);
  // Here a time of 0 fits the times before it, as in _2 _1 0 or 2 1 0, so the last frame may be
  // real although all its bytes are zero.
  const std::vector<frame> cases[] = {
      {zeros}, {{-1, 5}, zeros}, {{-2, 5}, {-1, 6}, zeros}, {{2, 5}, {1, 6}, zeros}};
  for (const std::vector<frame>& stored : cases) {
    for (const auto& [command, code] : users) {
      store(trajectoryBytes(1, stored));
      EXPECT_EQ(shell(command).code, 0) << command << " on " << stored.size() << " frames";
    }
  }
}

}  // namespace
