/*
 * Compares SHA1 digests of known messages, fed in pieces of 1 to 1000 bytes, and checks that no
 * data can follow a result. One object serves all the cases, so reset must clear everything the
 * case before left behind.
 */
#include "support/sha1.h"

#include <gtest/gtest.h>

namespace {

TEST(Sha1, KnownDigestsInPiecesOfAnySize) {
  // Padding takes one byte and the length eight, so 55 bytes just fill a block of 64, while 56
  // need a second one.
  const std::pair<std::string, std::string> cases[] = {
      {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
      {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {"S", "2aa629c8b16cd17a44f3a0efec2feed43937642"},  // a leading zero is dropped
      {std::string(55, '\xe9'), "db1dcbd965053b8332c4895768eb68e8b4114424"},
      {std::string(56, '\xe9'), "be6c9774cd13dc34869d1cb65df1ca8296a8eb3"},
      {std::string(63, '\xe9'), "e2994e10b75bbf2fb9b286832e66db0b3c7ff692"},
      {std::string(64, '\xe9'), "bc92c17b682336817a74f8877e6d621f30e61f"},
      {std::string(65, '\xe9'), "2ce2ad48c33ad79e3f7504661dfb1de5673bcb6a"},
      {std::string(1000, '\xe9'), "d9333d7a50d501fac938bf46cd153cb03dfbc5bc"},
  };
  SHA1 sha;
  for (const auto& [message, digest] : cases) {
    for (size_t piece : {1, 7, 64, 1000}) {
      sha.reset();
      // An empty message skips this loop, so its digest is taken straight after reset.
      for (size_t at = 0; at < message.size(); at += piece) {
        sha.input(message.data() + at, std::min(piece, message.size() - at));
      }
      EXPECT_EQ(sha1Hex(sha), digest) << message.size() << " bytes by " << piece;
    }
  }
}

TEST(Sha1, ResultIsFinal) {
  SHA1 sha;
  SHA1::words first, second;
  ASSERT_TRUE(sha.result(first));
  sha.input("", 0);
  ASSERT_TRUE(sha.result(second));
  EXPECT_EQ(first, second);
  // Asking twice or adding nothing leaves the result as it was; one real byte makes the next
  // request fail.
  sha.input("x", 1);
  EXPECT_FALSE(sha.result(second));
}

}  // namespace
