/*
 * Tests memo, which stores results of a verb in files under durvo.cache. The operand counts its
 * own calls, so a claim that holds after no call was answered from a file. The tests pin down what
 * makes up the key, the name and layout of a file, and the recovery from damage. They also cover
 * the cases that have to be computed afresh, and the last test shares a file between two
 * processes.
 */
#include <fstream>

#include "harness/programs.h"
#include "harness/words.h"
#include "support/sha1.h"

namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using MemoInRuns = Programs;

class Memo : public Words {
 protected:
  Memo() {
    // count passes its argument through and adds one to calls. f negates with one argument and
    // adds with two, so the cases are told apart by their results.
    given({"calls =: 0", "count =: 3 : 'y [ calls =: calls + 1'", "f =: count@:- : (count@:+)"});
  }

  // How often the operand runs for a claim that must hold.
  int callsFor(const std::string& claim) {
    // Starting from 0 makes the count belong to this claim alone.
    given({"calls =: 0"});
    EXPECT_TRUE(holds(claim));
    return j.get("calls").get<int>(0);
  }
};

TEST_F(Memo, AppliesTheOperandOnceForEachKey) {
  // Equal values are not enough for a hit: 1 is boolean but 2 - 1 an integer, and , 1 is a list.
  // Swapped arguments also count as a new key, although the sum is the same.
  for (std::string claim : {"_1 -: f memo 1", "_1 -: f memo 2 - 1", "(, _1) -: f memo , 1",
                            "3 -: 2 f memo 1", "3 -: 1 f memo 2", "'' -: '' f memo 1"}) {
    EXPECT_EQ(callsFor(claim), 1) << claim;
    EXPECT_EQ(callsFor(claim), 0) << claim;
  }
  // The name f stays and its definition changes, so the result stored for the old one must not be
  // found.
  given({"f =: count@:+:"});
  EXPECT_EQ(callsFor("2 -: f memo 1"), 1);
}

TEST_F(Memo, FileHasItsStoredNameAndLayout) {
  given({"z =: 1 fft memo 2 3"});
  const jarray urep(&j, "fft"), x = value("1"), y = value("2 3");
  SHA1 sha;
  // The name is the digest of x, y and the verb in this order, whereas the file begins with the
  // verb and ends with the result.
  for (const jarray& part : {x, y, urep}) part.hash(sha);
  const std::string name = sha1Hex(sha);
  ASSERT_THAT(filesIn("durvo.cache"), ElementsAre(name));

  std::istringstream file(readFile("durvo.cache/" + name));
  for (const jarray& part : {urep, x, y, j.get("z")}) EXPECT_EQ(jarray(&j, file), part);
  EXPECT_EQ(file.peek(), EOF);
}

TEST_F(Memo, ADamagedFileIsAMissAndIsReplacedWhole) {
  const std::string claim = "_2 _3 -: f memo 2 3";
  // Run for its effect, the file that is then damaged.
  callsFor(claim);
  const fs::path path = "durvo.cache/" + filesIn("durvo.cache")[0];
  const std::string good = readFile(path);

  std::vector<std::string> damaged;
  // Every proper beginning of the file, from no bytes at all up to all but the last.
  for (size_t length = 0; length < good.size(); ++length) damaged.push_back(good.substr(0, length));
  const size_t result = good.size() - 100;
  // The same offsets are tried near the start of the file and from 100 bytes before its end, and
  // each mask flips a single bit.
  for (size_t at :
       {size_t{44}, size_t{68}, size_t{76}, result - 1, result + 44, result + 68, result + 76}) {
    for (char mask : {1, 2, 64}) damaged.emplace_back(good)[at] ^= mask;
  }
  for (const std::string& bytes : damaged) {
    writeFile(path, bytes);
    // This stream stays open across the replacement and must still read the old bytes afterwards.
    // That works if a new file takes over the name, and fails if the old one is overwritten in
    // place.
    std::ifstream otherJob(path);
    EXPECT_EQ(callsFor(claim), 1);
    EXPECT_EQ(callsFor(claim), 0);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(otherJob), {}), bytes);
  }
  // The replacements leave no temporary files behind.
  EXPECT_EQ(filesIn("durvo.cache").size(), 1u);
}

TEST_F(Memo, WhatCannotBeStoredIsComputedEveryTime) {
  for (std::string claim : {"_1r3 -: f memo 1r3", "3 -: 1x f memo 2", "(<2) -: count@:< memo 2",
                            "7 -: (1 2&+@count) memo :: 7: 1 2 3"}) {
    // Both rounds call the operand, so the sum is 2. The last claim counts too, because count runs
    // before the addition fails.
    EXPECT_EQ(callsFor(claim) + callsFor(claim), 2) << claim;
  }
  EXPECT_THAT(filesIn("."), ElementsAre());

  // With a plain file in place of the directory nothing can be stored, yet the results stay right
  // and no message appears.
  writeFile("durvo.cache", "a plain file");
  EXPECT_EQ(callsFor("_1 -: f memo 1") + callsFor("_1 -: f memo 1"), 2);
  EXPECT_EQ(output.str(), "");
}

TEST_F(Memo, AnOperandThatNoKeyIdentifiesIsAppliedUncached) {
  // These verbs reach f in ways such as gerunds, locales, recursion and local names, where a key
  // made from their text could miss a change of f.
  given({"pick =: 1 : 'm@.0 y'", "g_a_ =: f@f", "h =: g_a_@]", "there =: <'a'",
         "rec =: f`(rec@<:)@.*", "local =: 3 : ('p =. f' ; '(>:^:(1:`p)) memo y')",
         "alias =: 3 : ('p =. h' ; 'p memo y')", "handOn =: 1 : 'u. memo y'"});
  const std::pair<std::string, std::string> cases[] = {{"(f`]\"0) memo 1 2 3", "(f`]\"0) 1 2 3"},
                                                       {"1 +&.:(a:`f) memo 3", "1 +&.:(a:`f) 3"},
                                                       {"f`] pick memo 3", "f 3"},
                                                       {"local 3", ">: f 3"},
                                                       {"rec memo 3", "f 0"},
                                                       {"g_a_ memo 3", "g_a_ 3"},
                                                       {"g__there memo 3", "g_a_ 3"},
                                                       {"h memo 3", "g_a_ 3"},
                                                       {"alias 3", "g_a_ 3"},
                                                       {"g_a_ handOn 3", "g_a_ 3"}};
  // The second round changes f and f_a_ but none of the sentences. A result kept from the first
  // round would be wrong: g_a_ 3 is 729 with 2&+ and 1521 with 3&+.
  for (std::string edit : {"2&+", "3&+"}) {
    given({"f =: " + edit, "f_a_ =: *:@(" + edit + ")"});
    for (const auto& [cached, plain] : cases) EXPECT_TRUE(holds("(" + cached + ") -: " + plain));
  }
  EXPECT_THAT(filesIn("."), ElementsAre());
  EXPECT_THAT(errorOf("undefined memo 3"), testing::HasSubstr("value error"));
}

TEST_F(MemoInRuns, ASecondProcessFindsTheFile) {
  // The three parts add up to 32.25: 3 from fft, 9 from the square integrated from 0 to 3, and
  // 20.25 from the product over the square of side 3. The word computing on standard error shows
  // that slow really ran.
  const std::string script =
      "noisy =: [ 1!:2&2@('computing'\"_)\nsquare =: *: int\n"
      "slow =: noisy@(9&o.)@({.@fft + square + {.@(*/ cuba)@,:~)\n"
      "T =: 0\nS =: 0\ndSdT =: 0\nOUT =: \": slow memo 0 3\n";
  EXPECT_EQ(simulate(script), (outcome{0, "32.25\n", "computing\n"}));
  EXPECT_THAT(simulate(script), Prints("32.25\n"));
  // The stored text has square replaced by its definition, while the library words keep their
  // names.
  EXPECT_THAT(readFile("durvo.cache/" + filesIn("durvo.cache")[0]),
              testing::HasSubstr("{.@(fft) + *: (int) + {.@(*/ (cuba))"));
}

}  // namespace
