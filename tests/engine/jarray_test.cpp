/*
 * Tests jarray as a value: its serialised record, its digest, its size limits, conversions,
 * equality and printing. Most arrays are made by evaluating J expressions through the fixture, so
 * J itself supplies the expected contents. Records go through string streams, which lets the tests
 * cut them short or overwrite single words before reading them back. An array that could not be
 * made or read is empty and tests as false.
 */
#include "engine/jarray.h"

#include <cstring>

#include "harness/jfixture.h"
#include "support/sha1.h"

namespace {

using JArray = JFixture;

std::string recordOf(const jarray& array) {
  std::ostringstream out;
  array.write(out);
  return out.str();
}

// Without an engine: reading a record does not need a running J.
jarray fromRecord(const std::string& record) {
  std::istringstream in(record);
  return jarray(nullptr, in);
}

// The record is taken by value, so the caller's stays intact. Copying bytes allows offsets such as
// 44 that are not multiples of 8. The word must fit inside the record.
std::string withWord(std::string record, size_t offset, int64_t word) {
  std::memcpy(record.data() + offset, &word, sizeof word);
  return record;
}

// The words appear in the machine's own byte order.
std::string words(std::initializer_list<int64_t> values) {
  return {reinterpret_cast<const char*>(values.begin()), values.size() * sizeof(int64_t)};
}

TEST_F(JArray, EveryTypeAndShapeSurvivesJAndTheSerialisedForm) {
  const std::pair<int, std::string> fills[] = {{jarray::T_BOOL, "1 0 1"},
                                               {jarray::T_LIT, "97 0 255 { a."},
                                               {jarray::T_INT, "_5 9223372036854775807 7"},
                                               {jarray::T_FLOAT, "0.1 __ 1e_300"},
                                               {jarray::T_COMPLEX, "1j2 _3 0j0.5"}};
  for (const auto& [type, fill] : fills) {
    // The shapes include a scalar, an empty list, and tables with an empty axis in either place. J
    // repeats or cuts the three fill items to suit.
    for (std::string shape : {"''", "1", "5", "0", "2 3", "0 3", "2 3 4", "2 0 4"}) {
      SCOPED_TRACE(shape + " $ " + fill);
      const jarray original = value(shape + " $ " + fill);
      ASSERT_TRUE(original);
      EXPECT_EQ(original.type(), type);

      const jarray copy = fromRecord(recordOf(original));
      EXPECT_EQ(copy, original);
      ASSERT_TRUE(j.set("copy", copy));
      EXPECT_EQ(j.get("copy"), original);
      // Compares inside J with zero tolerance, so a tiny change in a float would show.
      EXPECT_TRUE(holds("copy -:!.0 (" + shape + " $ " + fill + ")"));
    }
  }
}

TEST_F(JArray, RecordAndDigestHaveTheirStoredLayout) {
  const jarray table = value("2 1 $ 7 9");
  const std::string head = std::string("\x68\0\0\0", 4) + words({0, 11});
  EXPECT_EQ(recordOf(table), head + words({72, 0x40000, 16, 4, 1, 2, 2, 2, 1, 7, 9}));

  SHA1 actual, expected;
  table.hash(actual);
  // The digest covers type, rank, extents and items, and none of the other header words.
  const std::string feed = words({4, 2, 2, 1, 7, 9});
  expected.input(feed.data(), feed.size());
  EXPECT_EQ(sha1Hex(actual), sha1Hex(expected));
}

TEST_F(JArray, DamagedRecordsGiveTheEmptyArray) {
  const jarray table = value("0.5 + i. 2 3");
  const std::string record = recordOf(table);
  // Every proper prefix is tried, from no bytes to all but the last.
  for (size_t length = 0; length < record.size(); ++length) {
    EXPECT_FALSE(fromRecord(record.substr(0, length))) << length;
  }

  // These follow from the layout above: the 4 bytes and 2 words of the head, then 3 words, put the
  // type at 4 + 5 * 8 = 44. Rank is three words further on, and the first extent follows it.
  constexpr size_t TYPE = 44, RANK = 68, EXTENT = 76;
  // WRAPS + 2 would look like the correct 2 to a reader that kept only 32 bits.
  constexpr int64_t WRAPS = int64_t{1} << 32;
  const std::pair<size_t, std::vector<int64_t>> hostile[] = {
      {TYPE, {0, 2, 3, 16, 32, -1}},
      {RANK, {-1, 0, 1, 3, 64, WRAPS + 2, INT64_MAX, INT64_MIN}},
      {EXTENT, {-2, 0, 1, 3, 80'000'000, INT32_MAX, WRAPS + 2, INT64_MAX}}};
  for (const auto& [offset, values] : hostile) {
    for (int64_t word : values) {
      EXPECT_FALSE(fromRecord(withWord(record, offset, word))) << word << " at " << offset;
    }
  }
  // Long enough to supply every extent that its rank promises.
  EXPECT_FALSE(fromRecord(withWord(recordOf(value("i. 5000")), RANK, 4000)));

  // Overwriting these words must not matter, as the array is rebuilt from type, rank, extents and
  // items alone.
  for (size_t unused : {0, 12, 20, 28, 36, 52, 60}) {
    EXPECT_EQ(fromRecord(withWord(record, unused, -1)), table) << unused;
  }
  // Bytes after the record are not part of it.
  EXPECT_EQ(fromRecord(record + "more"), table);
}

TEST_F(JArray, SizesBeyond31BitsAreRefusedNotWrapped) {
  // 65536 * 65536 wraps to 0 in 32 bits, and four such factors do so even in 64. 1 << 28 floats
  // occupy 2^31 bytes. An extent of 2^31 is refused even beside a 0, and -1 * -1 must not pass for
  // one item.
  const std::vector<int64_t> refused[] = {{65536, 65536},
                                          {1 << 28},
                                          {(int64_t{1} << 32) + 1},
                                          {int64_t{1} << 31, 0},
                                          {-1, -1},
                                          std::vector<int64_t>(64, 1),
                                          std::vector<int64_t>(4, 65536)};
  for (const auto& shape : refused) EXPECT_FALSE(jarray(nullptr, jarray::T_FLOAT, shape));
  // Each extent fits in 31 bits and the 0 makes the array empty, so it is allowed.
  EXPECT_EQ(jarray(nullptr, jarray::T_FLOAT, {INT32_MAX, INT32_MAX, 0}).size(), 0);
  EXPECT_FALSE(value("0 4294967297 $ 0"));
}

TEST_F(JArray, Conversions) {
  // Characters convert as signed bytes, so 255 gives -1 and 200 below gives _56. Narrowing keeps
  // the low 32 bits: 4294967301 is 2^32 + 5.
  EXPECT_EQ(value("255 { a.").get<int32_t>(0), -1);
  EXPECT_EQ(value("4294967301").get<int32_t>(0), 5);
  EXPECT_EQ(value("4294967301").get<int64_t>(0), 4294967301);
  EXPECT_EQ(value("2 2 $ 2.9 _2.9").convert(jarray::T_INT), value("2 2 $ 2 _2"));
  // The extra 0j1 makes J store the whole list as complex; }: then drops it again.
  EXPECT_EQ(value("1 0 1").convert(jarray::T_COMPLEX), value("}: 1 0 1 0j1"));
  EXPECT_EQ(value("97 200 { a.").convert(jarray::T_FLOAT), value("}: 97 _56 0.5"));

  const jarray floats = value("0.5 1");
  // Converting to the type it already has copies nothing.
  EXPECT_TRUE(floats.convert(jarray::T_FLOAT).sharesBlockWith(floats));
  std::string text = "kept";
  // Floats are not text: the result is not 0, and the string stays unchanged.
  EXPECT_EQ(floats.toString(text), 10);
  EXPECT_EQ(text, "kept");
}

TEST_F(JArray, EqualityIsOfTypeShapeAndBytes) {
  // The two zeros are equal as numbers but differ in their sign bit.
  EXPECT_NE(jarray::scalar(&j, jarray::T_FLOAT, 0.0), jarray::scalar(&j, jarray::T_FLOAT, -0.0));
  EXPECT_NE(jarray::scalar(&j, jarray::T_FLOAT, 0), jarray::scalar(&j, jarray::T_INT, 0));
  EXPECT_NE(value("i. 2 3"), value("i. 3 2"));
  EXPECT_NE(value("''"), jarray());
  EXPECT_EQ(jarray(), jarray());
}

TEST_F(JArray, Printing) {
  // Integers print through 32 bits, so 4294967301 appears as 5.
  const std::pair<std::string, std::string> cases[] = {
      {"2 2 $ 'abcd'", "abcd"}, {"1 0", "1 0"},   {"_1 4294967301", "-1 5"},
      {"0.5 1e6", "0.5 1e+06"}, {"1j2", "(1,2)"}, {"i. 0", ""}};
  for (const auto& [expression, printed] : cases) {
    std::ostringstream out;
    out << value(expression);
    EXPECT_EQ(out.str(), printed);
  }
}

}  // namespace
