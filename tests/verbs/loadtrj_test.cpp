/*
 * Checks that loadtrj returns the state of the last complete frame, shaped by its left argument if
 * there is one, and that it refuses unusable files without creating or changing them.
 */
#include "harness/programs.h"
#include "harness/words.h"

namespace {

using testing::StartsWith;
using LoadTrj = Words;

TEST_F(LoadTrj, GivesTheLastWholeFrameInTheChosenShape) {
  // The last whole frame has time 9 and the state i. 6; the four bytes after it are an unfinished
  // frame.
  const std::string bytes = trajectoryBytes(6, {frame(7), {9, 0, 1, 2, 3, 4, 5}}) + "torn";
  writeFile("t", bytes);
  writeFile("one", trajectoryBytes(1, {{0, 7}}));
  for (std::string claim : {"(i. 6) -: loadtrj 't'", "(i. 6) -: 6 loadtrj 't'",
                            "(i. 2 3) -: 2 3 loadtrj 't'", "7 -: '' loadtrj 'one'"}) {
    EXPECT_TRUE(holds(claim));
  }
  // The last two would be 6 in 32 bits.
  for (std::string shape : {"5", "''", "_2 _3", "(6 , 70 $ 1)", "4294967302", "2 2147483651"}) {
    // _2 _3 and the shape with seventy further ones also multiply to 6, so comparing the product
    // alone would let them through.
    EXPECT_THAT(errorOf(shape + " loadtrj 't'"), StartsWith("|loadtrj: x must be")) << shape;
  }
  EXPECT_EQ(readFile("t"), bytes);
}

TEST_F(LoadTrj, RefusesAFileWithoutFrames) {
  EXPECT_THAT(errorOf("loadtrj 't'"), StartsWith("|loadtrj: y must name a trajectory, but \"t\""));
  EXPECT_FALSE(std::filesystem::exists("t"));
  // Too short for a header, a header without frames, a negative number of equations, and a frame
  // with one value where the header announces two.
  for (const std::string& bytes : {std::string("123"), trajectoryBytes(0, {}),
                                   trajectoryBytes(-1, {{0, 1}}), trajectoryBytes(2, {{0, 1}})}) {
    writeFile("t", bytes);
    EXPECT_THAT(errorOf("loadtrj 't'"), StartsWith("|loadtrj: y must name a trajectory"));
  }
}

}  // namespace
