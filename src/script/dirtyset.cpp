/*
 * Tracks which variables must be computed again after one of them changes. markComputed() lists a
 * variable with its inputs; invalidateReaders() follows those listings, marks the readers dirty
 * and strikes off each listing it has followed. A variable that is set counts as clean even over
 * dirty inputs, but only until the next one is set.
 */
#include "script/dirtyset.h"

#include <algorithm>

dirtyset::dirtyset(const vartable& table) : nodes(table.size()) {
  for (varid v = 0; v < table.size(); ++v) {
    for (varid source : table[v].outDeps) nodes[v].inputs.push_back({source, false});
  }
}

const std::vector<varid>& dirtyset::neededFor(std::span<const varid> wanted) {
  // A clean variable normally ends the search, but the last one set may hide dirty inputs, so then
  // clean ones are searched too and dropped at the end.
  const bool searchAll = lastSetHasDirtyInput();
  needed.clear();
  const auto visit = [&](varid v) {
    if (nodes[v].visited || !(nodes[v].dirty || searchAll)) return;
    nodes[v].visited = true;
    needed.push_back(v);
  };
  for (varid v : wanted) visit(v);
  for (size_t i = 0; i < needed.size(); ++i) {
    for (const input& in : nodes[needed[i]].inputs) visit(in.source);
  }
  // This must come before the filter, which drops clean variables whose flag would otherwise stay
  // set.
  for (varid v : needed) nodes[v].visited = false;
  std::erase_if(needed, [this](varid v) { return !nodes[v].dirty; });
  return needed;
}

void dirtyset::markComputed(varid v) {
  nodes[v].dirty = false;
  for (size_t slot = 0; slot < nodes[v].inputs.size(); ++slot) {
    input& in = nodes[v].inputs[slot];
    if (!in.listed) nodes[in.source].inDeps.push_back({v, slot});
    in.listed = true;
  }
}

void dirtyset::markSet(varid v) {
  if (lastSetHasDirtyInput()) {
    nodes[lastSet].dirty = true;
    invalidateReaders(lastSet);
  }
  invalidateReaders(v);
  // Either invalidation above may have marked v dirty, so this comes after both.
  markComputed(v);
  lastSet = v;
}

void dirtyset::detach(varid v) {
  for (const input& in : nodes[v].inputs) {
    std::erase_if(nodes[in.source].inDeps, [v](const edge& e) { return e.reader == v; });
  }
  nodes[v].inputs.clear();
}

bool dirtyset::lastSetHasDirtyInput() const {
  const auto isDirty = [this](const input& in) { return nodes[in.source].dirty; };
  return lastSet != NO_VAR && std::ranges::any_of(nodes[lastSet].inputs, isDirty);
}

void dirtyset::invalidateReaders(varid v) {
  work.assign(1, v);
  while (!work.empty()) {
    node& source = nodes[work.back()];
    work.pop_back();
    for (const edge& e : source.inDeps) {
      node& reader = nodes[e.reader];
      reader.inputs[e.slot].listed = false;
      // Readers that are already dirty are not followed again, so a cycle ends too.
      if (!reader.dirty) work.push_back(e.reader);
      reader.dirty = true;
    }
    source.inDeps.clear();
  }
}
