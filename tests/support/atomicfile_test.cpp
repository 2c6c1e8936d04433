/*
 * Checks that atomicfile leaves its target alone until commit, and that its temporary file is gone
 * once the object is.
 */
#include "support/atomicfile.h"

#include <gmock/gmock.h>

#include "harness/scratch.h"

namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;

TEST(AtomicFile, TargetChangesOnlyAtTheCommit) {
  scratchdir directory;
  fs::create_directory("d");
  writeFile("d/target", "old");
  for (bool commit : {false, true}) {
    {
      atomicfile file("d/target", "tmp.XXXXXX");
      writeFile(file.path(), "new");
      // The target and the temporary file, which lies in the same directory.
      EXPECT_EQ(filesIn("d").size(), 2u);
      EXPECT_EQ(readFile("d/target"), "old");
      // In the first round commit is not called, so the destructor alone has to clean up.
      EXPECT_TRUE(!commit || file.commit());
    }
    EXPECT_THAT(filesIn("d"), ElementsAre("target"));
    EXPECT_EQ(readFile("d/target"), commit ? "new" : "old");
  }
}

TEST(AtomicFile, NewTargetIsAsReadableAsAnyNewFile) {
  scratchdir directory;
  writeFile("ordinary", "");
  ASSERT_TRUE(atomicfile("target", "tmp.XXXXXX").commit());
  EXPECT_EQ(fs::status("target").permissions(), fs::status("ordinary").permissions());
}

}  // namespace
