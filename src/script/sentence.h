// One sentence of a script: its words, the variables they stand for, and the texts that compute
// some of those variables without touching the others.
//
// Groups in parentheses are walked with a stack, so no script can nest deeply enough to overflow
// the program's own.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "script/lexer.h"
#include "script/vartable.h"

// Why a script is not accepted; nothing if it is.
using refusal = std::optional<std::string>;

// A part of a sentence for J to run: its words in their J names, each followed by one blank.
// Trajectories are named after a digest of such texts, so this form must not change.
struct text {
  std::string source;
  int line;
  std::vector<varid> assigns;
};

class sentence {
 public:
  // Reads on from the sentence's first word, and returns the breaking word that ends it.
  std::string parse(std::string word, lexer& words);

  bool balanced() const;

  // Binds each name to the version that J's right-to-left evaluation meets, and defines a new one
  // for each assignment. `index` is this sentence's own. The parentheses must balance.
  refusal toSSA(int index, vartable& table);

  // Appends the texts that assign exactly the `wanted` variables, which are sorted and all defined
  // here. A text begins at the leftmost of them and ends with its group, or at the name of a target
  // that is not wanted.
  void emit(std::span<const varid> wanted, std::vector<text>& texts) const;

  int line() const { return firstLine; }

 private:
  struct draft {
    text body;
    std::vector<varid> reads;
  };

  void bind(size_t position, varid v, const vartable& table);
  std::vector<draft> scan(std::span<const varid> wanted) const;
  static std::vector<size_t> runningOrder(const std::vector<draft>& drafts);

  int firstLine = 0;
  std::vector<std::string> tokens;
  std::vector<int> ttype;
  std::vector<varid> vars;
};
