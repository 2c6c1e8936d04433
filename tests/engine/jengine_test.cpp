/*
 * Tests the engine that passes values, sentences and definitions between C++ and J. The fixture's
 * own engine j serves throughout, with its output captured in a string. Much of the checking
 * concerns what remains after a refusal: old values must survive and the next request must work as
 * usual.
 */
#include "engine/jengine.h"

#include "harness/jfixture.h"

namespace {

using testing::ElementsAre;
using JEngine = JFixture;

TEST_F(JEngine, ValuesAreCopiedBothWays) {
  jarray mine = value("1.5 2.5");
  ASSERT_TRUE(j.set("a", mine));
  // Neither this change nor the one to the fetched array may reach J's own copy.
  mine.set(0, 9);
  j.get("a").set(1, 9);
  EXPECT_TRUE(holds("a -: 1.5 2.5"));
  EXPECT_EQ(value("}. 5 + i. 4"), value("6 7 8"));  // J keeps the first as a view
}

TEST_F(JEngine, OnlyNounsAreReadAndOnlyPlainOnesAssigned) {
  given({"verb =: +", "a =: 3"});
  // Names without a noun give error 3, malformed or overlong ones error 4.
  const std::pair<std::string, int> cases[] = {
      {"unassigned", 3}, {"verb", 3}, {"2x", 4}, {std::string(256, 'n'), 4}};
  for (const auto& [name, error] : cases) {
    EXPECT_FALSE(j.get(name)) << name;
    EXPECT_EQ(j.lastError(), error) << name;
  }
  // Boxed, extended, rational, sparse and Unicode values. They can be fetched, but not assigned.
  for (std::string special : {"1 ; 2", "12345678901234567890x", "1r3", "$. 1 2", "u: 'a'"}) {
    const jarray token = value(special);
    EXPECT_TRUE(token && !token.isPlain()) << special;
    EXPECT_FALSE(j.set("a", token));
  }
  EXPECT_FALSE(j.set("a", jarray()));
  EXPECT_FALSE(j.set("2x", value("1")));
  // None of the refused assignments has touched the old value.
  EXPECT_TRUE(holds("a = 3"));
}

TEST_F(JEngine, AFailureDoesNotSpoilTheNextRequest) {
  const jarray two = value("2");
  // A complete round trip, so a leftover error in either direction would show.
  const auto recovers = [&] { return j.set("a", two) && j.get("a") == two; };
  EXPECT_TRUE(!j.get("unassigned") && recovers());
  EXPECT_TRUE(!j.set("2x", two) && recovers());
  // Failed gets and sets print nothing, unlike the failing sentence below, hence the check at this
  // point.
  EXPECT_EQ(output.str(), "");
  EXPECT_TRUE(!j.run("(3 : 'y + ''a''') 1") && recovers());
}

TEST_F(JEngine, AnErrorNeverLeadsIntoTheDebugger) {
  given({"f =: 3 : 'y + ''a'''"});
  EXPECT_FALSE(j.run("f 1"));
  // If J were still suspended inside f, these sentences would not run as ordinary ones. The output
  // is not cleared in between, so the comparison covers both parts.
  given({"", " \t", "1 + 1"});
  EXPECT_EQ(output.str(), "|domain error: f\n|   y    +'a'\n2\n");
}

TEST_F(JEngine, ExplicitDefinitionsArriveByteForByteWithTheirRanks) {
  constexpr int INF = jengine::INFINITE_RANK;
  const std::pair<std::array<int, 3>, std::string> cases[] = {{{0, 0, 0}, "0 0 0"},
                                                              {{1, 0, 0}, "1 0 0"},
                                                              {{INF, 0, INF}, "_ 0 _"},
                                                              {{0, INF, INF}, "0 _ _"},
                                                              {{INF, INF, INF}, "_ _ _"}};
  for (const auto& [r, ranks] : cases) {
    // The lone colon separates the monadic from the dyadic body. The first holds a non-ASCII byte
    // and a doubled quote, both of which must survive.
    ASSERT_TRUE(j.defineExplicit("f", jengine::VERB, "'\xe9''s'\n:\nx\n", r[0], r[1], r[2]));
    EXPECT_TRUE(holds(ranks + " -: f b. 0"));
    EXPECT_EQ(text("f 0"), "\xe9's");
  }
  // The if. has no end., so nothing is defined and f stays the only native name, listed once after
  // five definitions.
  EXPECT_FALSE(j.defineExplicit("broken", jengine::VERB, "if. y\n"));
  EXPECT_THAT(j.nativeNames(), ElementsAre("f"));
  EXPECT_FALSE(j.isNative("broken"));
}

TEST_F(JEngine, InstancesAreIndependent) {
  given({"a =: 1"});
  {
    jengine other;
    EXPECT_FALSE(other.get("a"));
    EXPECT_TRUE(other.set("a", value("2")));
  }
  // The first engine must still work after the second is destroyed, extended integers included.
  EXPECT_TRUE(holds("(a = 1) *. 1267650600228229401496703205376x = 2x ^ 100"));
}

TEST_F(JEngine, JCanEndTheProcess) {
  // The statement runs in a child process, so the exit does not end the tests.
  EXPECT_EXIT(j.run("2!:55 ] 3"), testing::ExitedWithCode(3), "");
}

}  // namespace
