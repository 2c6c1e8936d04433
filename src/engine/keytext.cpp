/*
 * Finds the definitions of native words in a verb's linear representation and puts their names
 * there instead. split() parts the first line from the bodies that follow, bodyOwners() works out
 * which `3 : 0` each body belongs to, and keyText() walks the first line word by word, swapping
 * natives for names, before it appends the bodies that are left. If owners and bodies differ in
 * number, the text is returned unchanged.
 */
#include "engine/keytext.h"

#include <algorithm>
#include <cctype>
#include <sstream>
#include <string_view>
#include <utility>
#include <vector>

namespace {

struct representation {
  std::string head;
  std::vector<std::string> bodies;
};

// Each body keeps its leading line end and its closing line, so `3 : 0`, `y` and `)` on three
// lines give the head `3 : 0` and one body that can be appended as it stands.
representation split(const std::string& linear) {
  representation result;
  std::istringstream lines(linear);
  std::getline(lines, result.head);
  std::string body;
  for (std::string line; std::getline(lines, line);) {
    body += '\n' + line;
    if (line == ")") result.bodies.push_back(std::exchange(body, {}));
  }
  if (!body.empty()) result.bodies.push_back(body);
  return result;
}

// Inside a gerund J pads the lines of a body with blanks.
std::string unpadded(const std::string& body) {
  std::string result;
  for (char c : body) {
    // At the leading line end result is still empty; npos + 1 then wraps to 0 and nothing is
    // erased.
    if (c == '\n') result.erase(result.find_last_not_of(' ') + 1);
    result += c;
  }
  return result;
}

bool isWordCharacter(unsigned char c) {
  return std::isalnum(c) || c == '_';
}

bool opensBody(std::string_view text) {
  return text[0] >= '1' && text[0] <= '4' && text.substr(1, 4) == " : 0";
}

// What begins `text`: a `3 : 0`, a string, a name or number with its inflections, or a character.
std::string_view firstWord(std::string_view text) {
  if (opensBody(text)) return text.substr(0, 5);
  if (text[0] == '\'') return text.substr(0, std::min(text.find('\'', 1), text.size() - 1) + 1);
  if (!isWordCharacter(text[0])) return text.substr(0, 1);
  // Taking whole words matters: `13 : 0` yields 13 first, so the `3 : 0` inside it is not taken
  // for the start of a body.
  const size_t stem = std::ranges::find_if_not(text, isWordCharacter) - text.begin();
  return text.substr(0, text.find_first_not_of(".:", stem));
}

// The position of every `3 : 0` in the group that goes on at `at`, in the order of the bodies.
std::vector<size_t> bodyOwners(std::string_view head, size_t& at) {
  std::vector<size_t> owners;
  size_t insertion = 0;
  while (at < head.size() && head[at] != ')') {
    const size_t start = at;
    const std::string_view word = firstWord(head.substr(at));
    at += word.size();
    std::vector<size_t> found;
    if (opensBody(word)) found = {start};
    if (word == "(") found = bodyOwners(head, at);
    const bool tied = start > 0 && head[start - 1] == '`';
    // New owners go to the front, as bodies run from right to left; only after a backquote do they
    // follow the previous ones. So `3 : 0 + 3&(4 : 0)` gives the positions 11, 0, whereas (3 :
    // 0)`(4 : 0) gives 1, 9.
    if (word == " " || (!found.empty() && !tied)) insertion = 0;
    owners.insert(owners.begin() + insertion, found.begin(), found.end());
    insertion += found.size();
  }
  ++at;
  return owners;
}

using native = std::pair<std::string, representation>;

const native* nativeAt(std::string_view head, const std::string* body,
                       const std::vector<native>& natives) {
  for (const native& candidate : natives) {
    const representation& text = candidate.second;
    if (!head.starts_with(text.head)) continue;
    if (text.bodies.empty() || (body && unpadded(*body) == unpadded(text.bodies[0]))) {
      return &candidate;
    }
  }
  return nullptr;
}

}  // namespace

std::string keyText(const std::string& linear, const linearTexts& nativeTexts) {
  std::vector<native> natives;
  for (const auto& [name, text] : nativeTexts) natives.emplace_back(name, split(text));

  auto [head, bodies] = split(linear);
  size_t at = 0;
  const std::vector<size_t> owners = bodyOwners(head, at);
  // A body with a line ")" of its own cannot be told from two; J's text identifies the verb too.
  if (owners.size() != bodies.size()) return linear;

  std::string result;
  for (at = 0; at < head.size();) {
    const std::string_view rest = std::string_view(head).substr(at);
    const auto owner = std::ranges::find(owners, at);
    std::string* body = owner == owners.end() ? nullptr : &bodies[owner - owners.begin()];
    if (const native* found = nativeAt(rest, body, natives)) {
      result += found->first;
      at += found->second.head.size();
      // Emptied, not erased, so that the indexes taken from owners still fit the other bodies.
      if (body) body->clear();
    } else {
      const std::string_view word = firstWord(rest);
      result += word;
      at += word.size();
    }
  }
  for (const std::string& body : bodies) result += body;
  return result;
}
