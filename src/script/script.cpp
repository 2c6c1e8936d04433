/*
 * Holds the script from its raw words to the texts that are run. read() cuts the input into
 * sentences, analyse() then numbers the variables across all of them in script order and sets up
 * the dirty set, and plan() asks that set what is needed. The needed variables are grouped by
 * sentence, and each sentence writes its own texts.
 */
#include "script/script.h"

#include <algorithm>
#include <cstdio>

#include "support/fatal.h"

namespace {

std::string printable(const std::string& word) {
  std::string result;
  // As an unsigned char the value takes two hexadecimal digits at most, so a form like \x0d fills
  // shown exactly, with its closing zero.
  for (unsigned char c : word) {
    char shown[5];
    std::snprintf(shown, sizeof shown, c >= ' ' && c <= '~' ? "%c" : "\\x%02x", c);
    result += shown;
  }
  return result;
}

std::string droppedWordWarning(const std::string& word, int line) {
  return "Warning: the word " + inQuotes(printable(word)) + " in script line " +
         std::to_string(line) + " is not supported; it ends its sentence and is dropped.";
}

}  // namespace

script::script(const std::set<std::string>& predefined) : sentences(1) {
  for (const std::string& name : predefined) allVars.define(name, 0, {});
}

bool script::read(std::istream& in, std::vector<std::string>& warnings) {
  lexer words(in);
  std::string word = words.next();
  do {
    if (!word.empty()) {
      const std::string breaker = sentences.emplace_back().parse(word, words);
      // Where lines end in a carriage return and a line feed, the first arrives as a word of its
      // own; it ends the sentence without a warning.
      if (!breaker.empty() && breaker != "\r") {
        warnings.push_back(droppedWordWarning(breaker, words.line()));
      }
    }
    word = words.next();
  } while (!words.exhausted());
  // A last line T=:1 without a line end is still complete, as parse() has taken its words. A word
  // left over here began a sentence that was not parsed.
  return word.empty();
}

refusal script::analyse() {
  // toSSA() pops its stack of groups without a test, so all sentences must pass this before the
  // first is bound.
  for (const sentence& s : sentences) {
    if (!s.balanced()) {
      return "Unbalanced parentheses in script line " + std::to_string(s.line()) + ".";
    }
  }
  for (size_t i = 0; i < sentences.size(); ++i) {
    if (refusal refused = sentences[i].toSSA(static_cast<int>(i), allVars)) return refused;
  }
  dirty = dirtyset(allVars);
  // The predefined names fill the start of the table, so the loop ends at the first variable of
  // the script itself. No text assigns them, so nothing else would mark them computed.
  for (varid v = 0; v < allVars.size() && allVars[v].definedIn == 0; ++v) dirty.markComputed(v);
  return findSharedJName();
}

// If T is assigned twice, its version 1 is called T1, which clashes with a variable that the
// script itself names T1.
refusal script::findSharedJName() const {
  const auto describe = [this](varid v) {
    return inQuotes(allVars[v].variable.name) + " of script line " + std::to_string(lineOf(v));
  };
  std::unordered_map<std::string_view, varid> owners;
  for (varid v = 0; v < allVars.size(); ++v) {
    const auto [owner, isNew] = owners.emplace(allVars[v].jname, v);
    if (isNew) continue;
    return "The variables " + describe(owner->second) + " and " + describe(v) +
           " would share the J name " + inQuotes(allVars[v].jname) +
           ", since a name that is assigned again gets a number; rename one of them.";
  }
  return std::nullopt;
}

const std::vector<text>& script::plan(varid wanted) {
  static const std::vector<text> nothing;
  const std::vector<varid>& needed = dirty.neededFor({&wanted, 1});
  if (needed.empty()) return nothing;
  savedPlan& saved = lastPlans[wanted];
  // The lists are compared in the order given. The same variables in another order cost only a
  // rebuild, since textsFor() sorts its copy.
  if (saved.needed != needed) saved = {needed, textsFor(needed)};
  return saved.texts;
}

std::vector<text> script::planFromScratch(std::span<const varid> wanted) const {
  return textsFor(dirtyset(allVars).neededFor(wanted));
}

std::vector<text> script::textsFor(std::vector<varid> needed) const {
  std::ranges::sort(needed);
  std::vector<text> texts;
  // Numbers rise from sentence to sentence, so after sorting each sentence's variables stand
  // together. If 3 and 4 belong to one sentence and 7 to a later one, the runs are {3, 4} and {7}.
  for (auto first = needed.begin(); first != needed.end();) {
    const int index = allVars[*first].definedIn;
    const auto last =
        std::find_if(first, needed.end(), [&](varid v) { return allVars[v].definedIn != index; });
    sentences[index].emit({first, last}, texts);
    first = last;
  }
  return texts;
}
