// Cuts a script into J words.
//
// J never sees a script whole, only texts rebuilt from these words, so durvo needs a word formation
// of its own: a table-driven state machine with one character of lookahead. Around the table, a
// line end ends the sentence, comments are dropped, and a list of numbers is one word. The words
// enter the digest that names trajectories, so the way they are cut must not change.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

class lexer {
 public:
  explicit lexer(std::istream& in) : in(in) {}

  // The next word; the empty word at the end of a line, and for ever at the end of the input.
  std::string next();

  // The line, from 1, in which the last word began.
  int line() const { return wordLine; }

  bool exhausted() const;

 private:
  void advance();
  bool numberFollows();

  int state = 0;
  char lookahead = ' ';
  std::istream& in;
  int inputLine = 1;
  int wordLine = 1;
};

enum : int {
  TOK_PRIM = 2,
  TOK_ID = 5,
  TOK_LPAR = 7,
  TOK_RPAR = 8,
  TOK_NUM = 0x803,
  TOK_STR = 0x804,
  TOK_END = 0x1001,
  TOK_CTRL = 0x1009,
  TOK_LABEL = 0x100a,
  TOK_BAD = -1,
};

int tokenType(std::string_view word);

inline bool breaksSentence(int type) {
  return (type & 0x1000) != 0;
}

bool isName(std::string_view word);
