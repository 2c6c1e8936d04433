/*
 * Exercises trjfile on small files and compares them byte for byte with what trajectoryBytes
 * builds. In memory a frame is one array, the time first and the state after it; append and next
 * split it into the two pointers that trjfile takes. The tests cover creation, torn tails, a
 * second writer and damaged headers.
 */
#include "trajectory/trjfile.h"

#include "harness/programs.h"

namespace {

class TrjFile : public testing::Test {
 protected:
  // The number of equations follows from the frame, so {0, 1, 2, 3} is written with 3 and {0} with
  // none.
  static bool append(trjfile& to, const frame& f) {
    return to.write_frame(static_cast<int32_t>(f.size() - 1), f.data(), f.data() + 1);
  }
  frame next() {
    frame f(file.get_neq() + 1);
    // An empty frame stands for a failed read, which no successful one can return, since the time
    // is always there.
    return file.read_frame(f.data(), f.data() + 1) ? f : frame();
  }

  scratchdir directory;
  trjfile file;
};

TEST_F(TrjFile, OnlyCreationGivesAHeader) {
  EXPECT_FALSE(file.open("t", false));
  EXPECT_FALSE(std::filesystem::exists("t"));
  EXPECT_FALSE(file.close());
  writeFile("short", "12345");
  // Five bytes are too few for a header, and without leave to create the file is refused.
  EXPECT_FALSE(file.open("short", false));
  EXPECT_FALSE(file.good());

  for (const char* name : {"short", "t"}) {
    ASSERT_TRUE(file.open(name, true));
    EXPECT_EQ(readFile(name), trajectoryBytes(0, {}));
    EXPECT_TRUE(file.good() && !file.damaged() && !file.frame_available());
  }
  // The file open now is t. A state without values is refused, the first accepted frame fixes the
  // number of equations at 3, and a frame with 2 no longer fits.
  EXPECT_FALSE(append(file, {0}));
  EXPECT_TRUE(append(file, {0, 1, 2, 3}));
  EXPECT_FALSE(append(file, {1, 1, 2}));
  EXPECT_EQ(readFile("t"), trajectoryBytes(3, {{0, 1, 2, 3}}));
}

TEST_F(TrjFile, AnIncompleteFrameIsIgnoredAndOverwritten) {
  writeFile("t", trajectoryBytes(2, {{0, 1, 2}, {1, 3, 4}}) + "0123456789");
  ASSERT_TRUE(file.open("t", true));
  EXPECT_EQ(file.size(), 2);
  EXPECT_EQ(next(), (frame{0, 1, 2}));
  // Three back from the end of two frames lies before the start. The failed seek does not move the
  // position, so the second frame comes next.
  EXPECT_FALSE(file.seek(-3));
  EXPECT_EQ(next(), (frame{1, 3, 4}));
  // A seek beyond the end succeeds, but there is nothing to read there.
  EXPECT_TRUE(file.seek(5));
  EXPECT_EQ(next(), frame());

  ASSERT_TRUE(file.seek(-1));
  EXPECT_EQ(next(), (frame{1, 3, 4}));
  EXPECT_FALSE(file.frame_available());
  // The new frame starts where the ten stray bytes did, so the file ends up with exactly three
  // whole frames.
  EXPECT_TRUE(append(file, {2, 5, 6}));
  EXPECT_EQ(readFile("t"), trajectoryBytes(2, {{0, 1, 2}, {1, 3, 4}, {2, 5, 6}}));
}

TEST_F(TrjFile, AReaderSeesTheFirstFrameOfAFileThatItOpenedEmpty) {
  trjfile writer;
  ASSERT_TRUE(file.open("t", true) && writer.open("t", true));
  EXPECT_EQ(file.size(), 0);
  ASSERT_TRUE(append(writer, {0, 7}));
  // next sizes its buffer by get_neq, which must already report the 1 from the writer's header,
  // not the 0 seen at opening.
  EXPECT_EQ(next(), (frame{0, 7}));
}

TEST_F(TrjFile, ADamagedFileHasNoFramesAndTakesNone) {
  // Zero equations are fine in a bare header, as in a new file, but not with data behind it.
  for (int32_t neq : {0, -1, INT32_MIN}) {
    const std::string bytes = trajectoryBytes(neq, {{0, 1}});
    writeFile("t", bytes);
    ASSERT_TRUE(file.open("t", true));
    EXPECT_TRUE(file.damaged());
    EXPECT_EQ(file.size(), 0);
    EXPECT_FALSE(append(file, {5, 5}));
    EXPECT_EQ(readFile("t"), bytes);
  }
}

}  // namespace
