// The variables of a script in single-assignment form, and what each is computed from.
//
// Every assignment makes a new version of its name, which lives in a J noun of its own. Variables
// are numbered in the order in which J would assign them, so that planning works on integers, and
// sorting the numbers sorts the work.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

struct var {
  std::string name;
  int version = 0;

  // The J name: T for version 0 of T, T1 for version 1.
  std::string toString() const { return version > 0 ? name + std::to_string(version) : name; }
};

using varid = int;
inline constexpr varid NO_VAR = -1;

class vartable {
 public:
  struct entry {
    var variable;
    std::string jname;
    int definedIn;               // the index of its sentence
    std::vector<varid> outDeps;  // what its value is computed from
  };

  // Adds the next version of the name.
  varid define(const std::string& name, int sentence, std::vector<varid> inputs);

  // NO_VAR if the name has not been assigned.
  varid first(const std::string& name) const;
  varid latest(const std::string& name) const;

  const entry& operator[](varid v) const { return entries[v]; }
  int size() const { return static_cast<int>(entries.size()); }

 private:
  struct ends {
    varid first, latest;
  };

  std::vector<entry> entries;
  std::unordered_map<std::string, ends> versions;
};
