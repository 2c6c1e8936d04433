#include "script/sentence.h"

#include <algorithm>
#include <deque>
#include <list>
#include <map>
#include <set>

#include "support/fatal.h"

std::string sentence::parse(std::string word, lexer& words) {
  firstLine = words.line();
  for (int type; !breaksSentence(type = tokenType(word)); word = words.next()) {
    tokens.push_back(std::move(word));
    ttype.push_back(type);
  }
  vars.assign(tokens.size(), NO_VAR);
  return word;
}

bool sentence::balanced() const {
  int depth = 0;
  for (int type : ttype) {
    if (type == TOK_LPAR) ++depth;
    if (type == TOK_RPAR && --depth < 0) return false;
  }
  return depth == 0;
}

refusal sentence::toSSA(int index, vartable& table) {
  // What has been read since the last assignment of each open group, the innermost group last.
  std::vector<varid> pending;
  std::vector<size_t> groupStarts{0};

  // The first token matters only as a target: J applies it after every assignment.
  for (size_t i = tokens.size(); i-- > 1;) {
    if (ttype[i] == TOK_RPAR) {
      groupStarts.push_back(pending.size());
    } else if (ttype[i] == TOK_LPAR) {
      groupStarts.pop_back();
    } else if (tokens[i] == "=.") {
      return "local assignments are not currently allowed.";
    } else if (tokens[i] == "=:") {
      if (ttype[i - 1] != TOK_ID) return "assignment must be preceded by an explicit noun name.";
      const auto inputs = pending.begin() + groupStarts.back();
      const varid target = table.define(tokens[i - 1], index, {inputs, pending.end()});
      pending.erase(inputs, pending.end());
      if (i == 1) bind(0, target, table);
    } else if (ttype[i] == TOK_ID) {
      const varid current = table.latest(tokens[i]);
      if (current == NO_VAR) return "Variable " + inQuotes(tokens[i]) + " is not defined.";
      pending.push_back(current);
      bind(i, current, table);
    }
  }
  return std::nullopt;
}

void sentence::bind(size_t position, varid v, const vartable& table) {
  vars[position] = v;
  tokens[position] = table[v].jname;
}

void sentence::emit(std::span<const varid> wanted, std::vector<text>& texts) const {
  std::vector<draft> drafts = scan(wanted);
  const std::vector<size_t> order = runningOrder(drafts);
  if (order.size() == drafts.size()) {
    for (size_t i : order) texts.push_back(std::move(drafts[i].body));
    return;
  }
  // Two texts need each other, one lying within the other's words. Single assignments never do.
  for (const varid& v : wanted) emit({&v, 1}, texts);
}

// The texts in the order in which their groups end.
std::vector<sentence::draft> sentence::scan(std::span<const varid> wanted) const {
  struct group {
    draft* emitting = nullptr;  // may belong to an enclosing group
    std::list<draft> begun{};
  };
  std::deque<group> open(1);
  std::vector<draft> finished;
  const auto closeGroup = [&] {
    std::ranges::move(open.back().begun, std::back_inserter(finished));
    open.pop_back();
  };

  for (size_t i = 0; i < tokens.size(); ++i) {
    if (ttype[i] == TOK_RPAR) closeGroup();
    draft*& emitting = open.back().emitting;
    if (i > 0 && tokens[i] == "=:") {
      const varid target = vars[i - 1];
      if (!std::ranges::binary_search(wanted, target)) {
        emitting = nullptr;
        continue;
      }
      if (!emitting) {
        open.back().begun.push_back({{tokens[i - 1] + ' ', firstLine, {}}, {}});
        emitting = &open.back().begun.back();
      }
      emitting->body.assigns.push_back(target);
    }
    if (emitting) {
      emitting->body.source += tokens[i] + ' ';
      if (vars[i] != NO_VAR) emitting->reads.push_back(vars[i]);
    }
    if (ttype[i] == TOK_LPAR) open.push_back({emitting});
  }
  closeGroup();
  return finished;
}

// The drafts in their own order, except that one which assigns a variable goes before one which
// reads it. Those that cannot be so ordered are left out.
std::vector<size_t> sentence::runningOrder(const std::vector<draft>& drafts) {
  std::map<varid, size_t> assigner;
  for (size_t i = 0; i < drafts.size(); ++i) {
    for (varid v : drafts[i].body.assigns) assigner[v] = i;
  }

  std::vector<std::vector<size_t>> readers(drafts.size());
  std::vector<int> awaited(drafts.size());
  std::set<size_t> ready;
  for (size_t i = 0; i < drafts.size(); ++i) {
    for (varid v : drafts[i].reads) {
      const auto source = assigner.find(v);
      if (source == assigner.end() || source->second == i) continue;
      readers[source->second].push_back(i);
      ++awaited[i];
    }
    if (awaited[i] == 0) ready.insert(i);
  }

  std::vector<size_t> order;
  while (!ready.empty()) {
    order.push_back(ready.extract(ready.begin()).value());
    for (size_t reader : readers[order.back()]) {
      if (--awaited[reader] == 0) ready.insert(reader);
    }
  }
  return order;
}
