/*
 * Checks how a source is cut into words and how a word is classified by its text alone. The
 * expected cuts are written as one string with a bar after each word, so an empty word shows as a
 * bar with nothing before it.
 */
#include "script/lexer.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Every word followed by a bar.
std::string cut(const std::string& source) {
  std::istringstream in(source);
  lexer words(in);
  std::string result;
  while (!words.exhausted()) result += words.next() + '|';
  EXPECT_EQ(words.next(), "");
  return result;
}

// A line end reads as an empty word, and a source that ends with one gives another empty word
// before it is exhausted. So "1\n" at the end of a source appears as "1|||".
TEST(Lexer, CutsWords) {
  const std::pair<std::string, std::string> cases[] = {
      {"y=:x + 1\n", "y|=:|x|+|1|||"},
      {"y =: x \t\nz =: 2 \n", "y|=:|x||z|=:|2|||"},
      {"\n \t\nNB. only a comment\n", "||||"},
      {"1   2\t_3 -2", "1 2 _3|-|2|"},
      {"1.5e_3j2 2: a", "1.5e_3j2 2:|a|"},
      {"1 2 NB. it's a pair\nb", "1 2||b|"},
      {"NB.\nNB.. NB.: xNB. NB N", "|NB..|NB.:|xNB.|NB|N|"},
      {"'it''s'.'open\nend", "'it''s'|.|'open\nend|"},
      {"a.b+/ .*{::", "a.|b|+|/|.|*|{::|"},
      {"1\r\n\xc3\xa9.x", "1|\r||\xc3|\xa9.|x|"},
      {"x NB. no line end", "x||"},
      {"7  ", "7|"}};
  for (const auto& [source, words] : cases) EXPECT_EQ(cut(source), words) << source;
}

// A final dot can decide the type: goto_a is a name, but goto_loop. is a label.
TEST(Lexer, ClassifiesWords) {
  const std::pair<int, std::vector<std::string>> cases[] = {
      {TOK_END, {""}},
      {TOK_PRIM,
       {"+", "_", "=:", "=.", "_.", "[:", "`:", "a:", "x:", "I.", "p.", "p..", "{::", "&.:"}},
      {TOK_ID, {"N", "NB", "x_1", "goto_a"}},
      {TOK_NUM, {"_3", "__", "1 _2", "2:", "1."}},
      {TOK_STR, {"'", "'a'"}},
      {TOK_LPAR, {"("}},
      {TOK_RPAR, {")"}},
      {TOK_CTRL, {"if.", "do.", "whilst."}},
      {TOK_LABEL, {"goto_loop.", "label_a_1."}},
      {TOK_BAD, {"x.", "return.", "goto_.", "label_2x.", "F..", "[.", "?:", "(.", "\r", "\xe9"}}};
  for (const auto& [type, words] : cases) {
    for (const std::string& word : words) EXPECT_EQ(tokenType(word), type) << word;
  }
}

}  // namespace
