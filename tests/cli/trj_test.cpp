/*
 * Checks durvo-trj -t, which cuts a trajectory down to its last whole frame. One test covers the
 * successful cut; the other covers the cases in which the file must keep every byte. Both list the
 * directory afterwards, so a temporary copy left behind would be noticed.
 */
#include "harness/programs.h"

namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using Truncate = Programs;

TEST_F(Truncate, KeepsTheLastWholeFrameAndThePermissions) {
  // Each frame has one number more than the count given first. The four extra bytes stand for a
  // frame whose writing was interrupted.
  writeFile("t", trajectoryBytes(2, {{0, 1, 2}, {1, 3, 4}, {2, 5, 6}}) + "torn");
  fs::permissions("t", fs::perms(0640));
  // No file can be made in /proc, which is another file system too.
  EXPECT_THAT(shell("here=$PWD; cd /proc && durvo-trj -t \"$here/t\""), Prints(""));
  EXPECT_EQ(readFile("t"), trajectoryBytes(2, {{2, 5, 6}}));
  EXPECT_EQ(fs::status("t").permissions(), fs::perms(0640));
  EXPECT_THAT(filesIn("."), ElementsAre("t"));
}

TEST_F(Truncate, OtherwiseLeavesTheFileAsItWas) {
  struct row {
    std::string bytes;
    int code;
    std::string message;
  };
  // A single whole frame is a success even with a torn tail, which stays. Two numbers where a
  // count of 2 needs three make no whole frame.
  const row cases[] = {
      {trajectoryBytes(1, {{0, 1}}) + "torn", 0,
       "Trajectory already contains only one frame, nothing to do."},
      {"1234567", 8, "Error opening input trajectory file \"t\"."},
      {trajectoryBytes(0, {}), 8, "Trajectory file is corrupt or incompletely formed."},
      {trajectoryBytes(-1, {{0, 1}}), 8, "Trajectory file is corrupt or incompletely formed."},
      {trajectoryBytes(2, {{0, 1}}), 8, "Trajectory must contain at least one frame."},
      {trajectoryBytes(99, {frame(100), frame(100, 1)}), 8,
       "Error writing the truncated copy of \"t\": File too large."}};
  for (const row& c : cases) {
    writeFile("t", c.bytes);
    // The limit on file size holds only inside this shell, so writeFile can still create the large
    // input whose copy then fails.
    EXPECT_EQ(shell("ulimit -f 1; durvo-trj -t t"), (outcome{c.code, "", c.message + '\n'}));
    EXPECT_EQ(readFile("t"), c.bytes);
    EXPECT_THAT(filesIn("."), ElementsAre("t"));
  }
}

}  // namespace
