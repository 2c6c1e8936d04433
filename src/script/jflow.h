// A J script that, like a spreadsheet, re-runs only the sentences whose inputs have changed.
//
// Setting a name gives a value to its first version, the plain J noun; getting a name reads its
// latest version. This class joins the planner, which knows no J, to an engine, which knows no
// script. A script that is refused, a name that it lacks and a sentence that fails are fatal.
#pragma once

#include <iosfwd>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/jengine.h"
#include "script/script.h"

class jflow : public jengine {
 public:
  virtual ~jflow() = default;

  // Replaces the script. False if the end of the input cut off the first word of a sentence; the
  // script is then of no use.
  bool load(std::istream& in);

  // Everything computed from the name's first version goes out of date.
  bool set(const std::string& name, const jarray& value);

  // Runs what the name's latest version needs, and reads it; empty if that is no noun.
  jarray get(const std::string& name) { return get(latest(name)); }

  // The texts that compute the latest versions of the names from nothing. Nothing runs.
  std::vector<std::string> compute(const std::set<std::string>& names) const;
  std::vector<std::string> computeAll() const;

 protected:
  // Defines the words that a script may use without assigning them.
  virtual void defineVerbs() {}

  // The same for any one version.
  varid first(const std::string& name) const;
  varid latest(const std::string& name) const;
  bool set(varid v, const jarray& value);
  jarray get(varid v);
  std::vector<std::string> computeVersions(std::span<const varid> wanted) const;

  // Brings v up to date without reading it. tryUpdate() gives the line of a sentence that fails,
  // whose variables stay out of date.
  void update(varid v);
  std::optional<int> tryUpdate(varid v);

  // Like get(), but a sentence that fails gives the empty jarray.
  jarray tryGet(varid v) { return tryUpdate(v) ? jarray() : get(v); }

  // From now on only set() changes v: its own sentence, and all that it needs, no longer count.
  void detach(varid v) { pScript->dirty.detach(v); }

  // For messages: "dSdT (script line 3)".
  std::string describe(varid v) const;

 private:
  std::unique_ptr<script> pScript;
};
