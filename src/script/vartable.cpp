/*
 * Keeps a row for each assignment, and for each name the numbers of its first and latest rows, so
 * that finding either needs no search through the rows.
 */
#include "script/vartable.h"

#include <algorithm>

varid vartable::define(const std::string& name, int sentence, std::vector<varid> inputs) {
  std::ranges::sort(inputs);
  inputs.erase(std::unique(inputs.begin(), inputs.end()), inputs.end());

  const varid id = size();
  const auto [found, isNew] = versions.try_emplace(name, ends{id, id});
  // Reads the previous version through latest, so it must come before latest moves on. Three
  // assignments of T give T, T1 and T2.
  const var variable{name, isNew ? 0 : entries[found->second.latest].variable.version + 1};
  found->second.latest = id;
  entries.push_back({variable, variable.toString(), sentence, std::move(inputs)});
  return id;
}

varid vartable::first(const std::string& name) const {
  const auto found = versions.find(name);
  return found == versions.end() ? NO_VAR : found->second.first;
}

varid vartable::latest(const std::string& name) const {
  const auto found = versions.find(name);
  return found == versions.end() ? NO_VAR : found->second.latest;
}
