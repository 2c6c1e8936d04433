/*
 * Checks which texts script plans for a name, in which order, and which sources it refuses. The
 * tests play the engine's part: get marks what the planned texts assign as computed and set marks
 * a first version as given, so a plan depends on the calls before it. Later versions of a name
 * carry a number, so the second assignment to x appears as x1.
 */
#include "script/script.h"

#include <gmock/gmock.h>

#include <sstream>

namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;

class loaded {
 public:
  explicit loaded(const std::string& source) {
    std::istringstream in(source);
    complete = s.read(in, warnings);
    // An accepted script has no message, which becomes an empty string here.
    refused = s.analyse().value_or("");
  }

  // The texts that getting the name runs, each followed by a bar.
  std::string get(const std::string& name) {
    std::string texts;
    for (const text& part : s.plan(s.variables().latest(name))) {
      texts += part.source + '|';
      // Stands for running the text; without it a second get would plan the same texts again.
      for (varid v : part.assigns) s.dirty.markComputed(v);
    }
    return texts;
  }

  // Setting acts on the first version, while get asks for the latest.
  void set(const std::string& name) { s.dirty.markSet(s.variables().first(name)); }

  // A name listed here can be read without being assigned, and its first assignment is already
  // numbered: "fft =: fft 3" becomes "fft1 =: fft 3".
  script s{{"fft"}};
  std::vector<std::string> warnings;
  bool complete;
  std::string refused;
};

TEST(Script, RunsOnlyWhatIsNeededAndOutOfDate) {
  loaded model("T =: 0\nS =: 1 0\ndSdT =: (1{S),-0{S\nT =: T + 0.1\nOUT =: \": S\n");
  EXPECT_EQ(model.get("T"), "T =: 0 |T1 =: T + 0.1 |");
  EXPECT_EQ(model.get("T"), "");
  EXPECT_EQ(model.get("S"), "S =: 1 0 |");
  // The given T replaces "T =: 0", so just the second version, which reads it, runs again.
  model.set("T");
  EXPECT_EQ(model.get("T"), "T1 =: T + 0.1 |");
  EXPECT_EQ(model.get("dSdT"), "dSdT =: ( 1 { S ) , - 0 { S |");
  model.set("S");
  EXPECT_EQ(model.get("T"), "");
  EXPECT_EQ(model.get("OUT"), "OUT =: \": S |");
}

// Each row sets one name, if it has one, and gets another. A sentence is cut where a set name
// stands: in "z =: 1 + y =: 2 * x =: 3" with y set, z needs only "z =: 1 + y". The text "x =: 3"
// still runs, because a set variable passes the need on to its inputs.
TEST(Script, Texts) {
  struct row {
    std::string source, set, get, texts;
  };
  const row cases[] = {
      // Versions.
      {"x =: 1\nx =: 2", "", "x", "x1 =: 2 |"},
      {"x =: 1 + x =: 2", "", "x", "x1 =: 1 + x =: 2 |"},
      {"fft =: fft 3\ny =: fft", "", "y", "fft1 =: fft 3 |y =: fft1 |"},
      {"a =: 0\nz =: (a =: 1) + (b =: a + 1)", "", "b", "a =: 0 |b =: a + 1 |"},
      // Inputs within parentheses.
      {"a =: 1\ny =: 2 * ((a) + 3)", "", "y", "a =: 1 |y =: 2 * ( ( a ) + 3 ) |"},
      // Parts of sentences.
      {"echo y =: 3 , ()", "", "y", "y =: 3 , ( ) |"},
      {"y =: 2 * x =: 3", "", "x", "x =: 3 |"},
      {"y =: 2 * x =: 3", "x", "y", "y =: 2 * x |"},
      {"x =: 1\nz =: x + (y =: 3)", "", "y", "y =: 3 |"},
      {"z =: (y =: 3) + 1", "y", "z", "z =: ( y ) + 1 |"},
      {"(x =: 2) + y =: 3", "", "x", "x =: 2 |"},
      {"(x =: 2) + y =: 3", "", "y", "y =: 3 |"},
      {"z =: 1 + y =: 2 * x =: 3", "y", "z", "z =: 1 + y |x =: 3 |"},
      // Order: groups as they end, but a text that assigns goes before one that reads.
      {"((a =: 1) + b =: 2) + c =: 3\nd =: c + b + a", "", "d",
       "a =: 1 |b =: 2 |c =: 3 |d =: c + b + a |"},
      {"z =: (a =: b + 1) + (b =: 5)", "", "a", "b =: 5 |a =: b + 1 |"},
      {"(a =: b) + b =: 5", "", "a", "b =: 5 |a =: b |"},
      {"w =: x + (y =: x =: q) + q =: 3", "y", "w", "q =: 3 |x =: q |w =: x + ( y ) + q |"},
      // Words that J knows and that must not cut a sentence.
      {"b =: 1;2\nr =: 0 {:: -&.:> b", "", "r", "b =: 1 ; 2 |r =: 0 {:: - &.: > b |"}};
  for (const row& c : cases) {
    loaded model(c.source + '\n');
    ASSERT_EQ(model.refused, "") << c.source;
    if (!c.set.empty()) model.set(c.set);
    EXPECT_EQ(model.get(c.get), c.texts) << c.source;
    EXPECT_THAT(model.warnings, ElementsAre());
  }
}

// J evaluates from right to left, so in "(x =: 1) + x" the name is read before it is assigned. The
// last case is accepted: parentheses in strings and comments do not count, and neither do
// sentences without a named target.
TEST(Script, Refusals) {
  const std::string noTarget = "assignment must be preceded by an explicit noun name.";
  const std::pair<std::string, std::string> cases[] = {
      {"x =: x + 1", "Variable \"x\" is not defined."},
      {"y =: (x =: 1) + x", "Variable \"x\" is not defined."},
      {"a =: b + c", "Variable \"c\" is not defined."},
      {"a =. 3", "local assignments are not currently allowed."},
      {"(a;b) =: 1 2", noTarget},
      {"'a b' =: 1 2", noTarget},
      {"a =: 1\n\nx =: (1", "Unbalanced parentheses in script line 3."},
      {"a =: 'two\nlines'\nx =: 1) + (2", "Unbalanced parentheses in script line 3."},
      {")", "Unbalanced parentheses in script line 1."},
      {"x =: '((' NB. )\nundefined 1\n=: 1", ""}};
  for (const auto& [source, message] : cases) EXPECT_EQ(loaded(source + '\n').refused, message);

  // The second version of T would be called T1, which the script uses as a name of its own.
  EXPECT_THAT(loaded("T1 =: 5\nT =: 0\nT =: T + 1\n").refused,
              AllOf(HasSubstr("\"T1\" of script line 1"), HasSubstr("\"T\" of script line 3")));
}

TEST(Script, BreakingWordsEndTheirSentenceWithAWarning) {
  loaded model("x =: 0\r\n\r\ny =: 1 if. z =: 2\r\n\xe9 w =: 3\n");
  EXPECT_EQ(model.get("y"), "y =: 1 |");
  EXPECT_EQ(model.get("z"), "z =: 2 |");
  EXPECT_EQ(model.get("w"), "w =: 3 |");
  EXPECT_THAT(model.warnings, ElementsAre(HasSubstr("\"if.\" in script line 3"),
                                          HasSubstr("\"\\xe9\" in script line 4")));
}

// A name that runs up to the end of the source may have lost its last letters. A blank or a line
// end after it shows that it is whole, and a source of one line is let through.
TEST(Script, OnlyACutFirstWordMakesItIncomplete) {
  for (const char* source : {"", "x", "y =: 1", "y =: 1\nx ", "y =: 1\nx\n", "y =: 1\nNB. x"}) {
    EXPECT_TRUE(loaded(source).complete) << source;
  }
  for (const char* source : {"y =: 1\nx", "\nx"}) EXPECT_FALSE(loaded(source).complete) << source;
}

// Recursion for each parenthesis or each dependency would go 100,000 levels deep here. The chain
// gives one text for the first version and one for each addition; once x is set, the first text
// drops out.
TEST(Script, NeitherLengthNorDepthNeedsStack) {
  constexpr int COUNT = 100'000;
  std::string source = "x =: " + std::string(COUNT, '(') + '1' + std::string(COUNT, ')') + '\n';
  for (int i = 0; i < COUNT; ++i) source += "x =: x + 1\n";
  loaded chain(source);
  EXPECT_EQ(std::ranges::count(chain.get("x"), '|'), COUNT + 1);
  chain.set("x");
  EXPECT_EQ(std::ranges::count(chain.get("x"), '|'), COUNT);
}

}  // namespace
