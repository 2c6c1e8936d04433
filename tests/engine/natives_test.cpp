/*
 * Tests verbs and adverbs written in C++ and called from J sentences. The fixture defines a few
 * small natives, and the tests combine them with J's own words, with each other and with explicit
 * definitions. An operand is called back through J, so a single sentence may pass between the two
 * languages several times. The tests follow results, errors, user names and memory across those
 * crossings, and check the key text that describes an operand.
 */
#include <sys/resource.h>

#include "harness/jfixture.h"

namespace {

using testing::HasSubstr;
using testing::StartsWith;
using operand1 = jengine::operand1;
using operand2 = jengine::operand2;

// Looks only at the first item of each argument. A refusal returns through the engine, which puts
// the verb's name before the message.
jarray minus(jarray x, jarray y) {
  if (!x.isReal() || !y.isReal()) return y.getEngine()->refuse("takes numbers");
  return jarray::scalar(y.getEngine(), jarray::T_FLOAT, x.get<double>(0) - y.get<double>(0));
}

// Computed as 0 - y, so text is refused by the same check as in the dyad.
jarray negate(jarray y) {
  return minus(jarray::scalar(y.getEngine(), jarray::T_INT, 0), y);
}

jarray twiceMonad(operand1 u, operand2, jarray y) {
  // A failed call gives an empty array. It is passed on at once, since a second call would have no
  // argument to work on.
  const jarray once = u(y);
  return once ? u(once) : once;
}

// Keeps x for both calls: 'a' , twice 'b' makes 'ab' and then 'aab'.
jarray twiceDyad(operand1, operand2 u, jarray x, jarray y) {
  const jarray once = u(x, y);
  return once ? u(x, once) : once;
}

class Natives : public JFixture {
 protected:
  Natives() {
    EXPECT_TRUE(j.defineVerb("minus", negate, minus));
    // The zero ranks make J apply negate to each atom, so 1 2 gives _1 _2. The null leaves the
    // verb without a dyad.
    EXPECT_TRUE(j.defineVerb("monad", negate, nullptr, 0, 0, 0));
    EXPECT_TRUE(j.defineVerb("left", nullptr, [](jarray x, jarray) { return x; }));
    // The monad of key calls its operand with an empty second array, which gives the text
    // describing that operand.
    EXPECT_TRUE(j.defineAdverb("twice", twiceMonad, twiceDyad));
    EXPECT_TRUE(j.defineAdverb(
        "key", [](operand1, operand2 u, jarray y) { return u(y, {}); }, twiceDyad));
  }
};

TEST_F(Natives, VerbsAndAdverbsInEachValence) {
  // Three nested uses of twice make 2 * 2 * 2 = 8 calls. In the sentence giving 13, the explicit
  // verb turns 3 into 5, and then 2 is added four times.
  for (std::string claim : {
           "_3 -: minus 3",
           "2 -: 5 minus 3",
           "_1 _2 -: monad 1 2",
           "(i. 2 3) -: (i. 2 3) left i. 0 3",
           "81 -: *: twice 3",
           "'aab' -: 'a' , twice 'b'",
           "8 -: >: twice twice twice 0",
           "_7 -: (minus&1) twice twice twice 1",
           "13 -: 2 + twice twice (3 : '>: twice y') 3",
           // Values of other types pass through without leaving J.
           "(1 ; 2) -: (1 ; 2) left 0",
           "(<<1r3) -: < twice 1r3",
           "(1 ; 1 ; 2) -: (<1) , twice <2",
       }) {
    EXPECT_TRUE(holds(claim));
  }
  EXPECT_THAT(errorOf("1 monad 2"), HasSubstr("valence error"));
  EXPECT_THAT(errorOf("left 2"), HasSubstr("valence error"));
}

TEST_F(Natives, NamesOfTheUserAreNeitherCapturedNorChanged) {
  // Both testValue and names are assigned before the names are listed, so that the list already
  // contains them.
  given({"r =: >:", "right =: r@r", "'x y u temporaryname' =: 1 2 3 4", "testValue =: 0",
         "names =: 0", "names =: 4!:1 i. 4"});
  // The local r doubles, so f multiplies by 4. Four calls on 1 give 256; the dyad gives 4 * (1 +
  // 1) = 8 and then 4 * (1 + 8) = 36. The global r, which adds 1, would give other numbers.
  ASSERT_TRUE(j.defineExplicit("caller", jengine::VERB,
                               "r =. +:\nf =. r@r\n(f twice twice y) , 1 f@+ twice y\n"));
  EXPECT_TRUE(holds("256 36 -: caller 1"));
  EXPECT_TRUE(holds("4 = right twice 0"));
  EXPECT_EQ(text("right key 0"), ">:@>:");
  EXPECT_TRUE(holds("1 2 3 4 5 -: x , y , u , temporaryname , r 4"));
  // The one new name is the verb defined here, so the natives have left no helper names behind.
  EXPECT_TRUE(holds("(, <'caller') -: (4!:1 i. 4) -. names"));
}

TEST_F(Natives, FailuresAreOrdinaryJErrors) {
  const std::pair<std::string, std::string> cases[] = {
      {"minus 'a'", "|minus: takes numbers"},
      {"1 2&+ twice 1 2 3", "|twice: the operand failed with length error"},
      {"undefined twice 1", "|twice: the operand failed with value error"},
      {"(3 : 'throw.') twice 1", "|twice: the operand failed with uncaught throw"},
      {"minus twice 'a'", "|twice: the operand failed with domain error (minus: takes numbers"},
      {"minus 0 4294967297 $ 0", "|minus: an array is larger than"},
      {"11!:1 ''", "|domain error"},
      {"11!:999 ''", "|domain error"}};
  for (const auto& [sentence, message] : cases) {
    EXPECT_THAT(errorOf(sentence), StartsWith(message));
    ASSERT_TRUE(j.set("sentence", jarray(&j, sentence)));
    // The adverse conjunction must catch the error just as it would J's own, and silently. The
    // sentence after it shows that nested natives still work.
    EXPECT_TRUE(holds("7 = \". :: 7: sentence"));
    EXPECT_EQ(output.str(), "");
    EXPECT_TRUE(holds("4 = >: twice twice 0"));
  }
  // An operand may recover from the failure of a native inside it.
  EXPECT_TRUE(holds("_2 = (minus :: 2:) twice 'a'"));
}

TEST_F(Natives, KeyTextNamesNativeWords) {
  given({"f =: +/ % #", "g =: 3 : ('a =. y' ; 'a + 1')"});
  // Names such as f and g are replaced by their definitions, while natives keep their names. A
  // quoted 'f' is a string and stays.
  const std::pair<std::string, std::string> cases[] = {
      {"minus", "minus"},
      {"monad", "monad"},
      {"f@*:", "(+/ % #)@*:"},
      {"minus + 3&left", "minus + 3&(left)"},
      {"minus twice twice", "(minus) (twice) (twice)"},
      {"minus`left@.]", "minus`(left)@.]"},
      {"left , -`minus`(monad , left)@.minus", "left , -`(minus)`(monad , left)@.(minus)"},
      // Strings are not names, nor are the boxed ones that name nothing.
      {"'f'&,@('ab'&;)@((;:'no name')&i.)", "'f'&,@('ab'&;)@((<;._1 ' no name')&i.)"},
      {"minus , g , '3 : 0' , left", "minus , 3 : 0 , '3 : 0' , left\na =. y\na + 1\n)"}};
  for (const auto& [operand, key] : cases) EXPECT_EQ(text("(" + operand + ") key 0"), key);
}

TEST_F(Natives, KeyTextChangesWithTheDefinition) {
  // The last pair differs by 1e_14 in one item, less than J's comparison tolerance of 2 ^ _44 at
  // that size, so the text must carry the full precision.
  const std::pair<std::string, std::string> cases[] = {
      {"minus@left", "left@minus"},
      {"3 : ('y' ; '1') , minus", "3 : ('y' ; '2') , minus"},
      {"(0.5 + i. 12)&+", "(0.5 + (i. 12) + 1e_14 * 3 = i. 12)&+"}};
  for (const auto& [before, after] : cases) {
    // The old text must be taken before f is redefined.
    given({"f =: " + before, "old =: f key 0", "f =: " + after});
    EXPECT_NE(text("f key 0"), text("old"));
  }
  // Making a key leaves J's comparison tolerance at its usual value.
  EXPECT_TRUE(holds("(2 ^ _44) = 9!:18 ''"));
}

TEST_F(Natives, MemoryDoesNotGrowWithTheNumberOfCalls) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "the sanitizer holds freed memory back";
#endif
  // The peak of a process never falls, so the short run has to come first. The second run makes a
  // hundred times as many calls and may add only 256 kilobytes.
  const auto peakAfter = [this](const std::string& calls) {
    given({"z =: (minus twice@(1&minus)@(minus twice :: 0:)@('a'\"_)) ^: " + calls + " ] 0"});
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
  };
  // Six natives run in each round, two of them failing.
  const long kilobytes = peakAfter("2000");
  EXPECT_LE(peakAfter("200000"), kilobytes + 256);
}

}  // namespace
