/*
 * Turns requests for names or versions into plans of sentence texts, and gives those texts to the
 * engine one at a time. Reading a variable first runs its plan and then fetches its J noun; each
 * text that succeeds is reported to the dirty set, so the next plan leaves it out. load() must
 * come first, since it creates the script that all the methods go through.
 */
#include "script/jflow.h"

#include "support/fatal.h"

namespace {

varid assigned(varid v, const std::string& name) {
  if (v == NO_VAR) fatal("The script does not assign " + inQuotes(name) + ".");
  return v;
}

}  // namespace

bool jflow::load(std::istream& in) {
  defineVerbs();
  pScript = std::make_unique<script>(nativeNames());
  std::vector<std::string> warnings;
  const bool complete = pScript->read(in, warnings);
  for (const std::string& warning : warnings) warn(warning);
  if (!complete) return false;
  if (const refusal refused = pScript->analyse()) fatal(*refused);
  return true;
}

varid jflow::first(const std::string& name) const {
  return assigned(pScript->variables().first(name), name);
}

varid jflow::latest(const std::string& name) const {
  return assigned(pScript->variables().latest(name), name);
}

bool jflow::set(const std::string& name, const jarray& value) {
  const varid v = pScript->variables().first(name);
  return v == NO_VAR ? jengine::set(name, value) : set(v, value);
}

bool jflow::set(varid v, const jarray& value) {
  // Marking comes before the engine is asked, so the readers of v are out of date even if the
  // assignment fails.
  pScript->dirty.markSet(v);
  return jengine::set(pScript->variables()[v].jname, value);
}

jarray jflow::get(varid v) {
  update(v);
  return jengine::get(pScript->variables()[v].jname);
}

void jflow::update(varid v) {
  if (const std::optional<int> line = tryUpdate(v)) {
    fatal("The sentence in script line " + std::to_string(*line) + " failed.");
  }
}

std::optional<int> jflow::tryUpdate(varid v) {
  for (const text& part : pScript->plan(v)) {
    // Stops at the first text that fails. What earlier texts assigned is marked already, so a
    // later call starts again at the failed one.
    if (!run(part.source)) return part.line;
    for (varid computed : part.assigns) pScript->dirty.markComputed(computed);
  }
  return std::nullopt;
}

std::vector<std::string> jflow::compute(const std::set<std::string>& names) const {
  std::vector<varid> wanted;
  for (const std::string& name : names) wanted.push_back(latest(name));
  return computeVersions(wanted);
}

std::vector<std::string> jflow::computeVersions(std::span<const varid> wanted) const {
  std::vector<std::string> sources;
  // Unlike plan(), this gives a list of its own, so moving the sources out spoils no saved plan.
  for (text& part : pScript->planFromScratch(wanted)) sources.push_back(std::move(part.source));
  return sources;
}

std::vector<std::string> jflow::computeAll() const {
  const vartable& variables = pScript->variables();
  std::set<std::string> names;
  // The set folds versions together: T and T1 both give T, for which compute() asks the latest
  // version only.
  for (varid v = 0; v < variables.size(); ++v) names.insert(variables[v].variable.name);
  return compute(names);
}

std::string jflow::describe(varid v) const {
  return pScript->variables()[v].variable.name + " (script line " +
         std::to_string(pScript->lineOf(v)) + ")";
}
