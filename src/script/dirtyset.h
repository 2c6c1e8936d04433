// Which variables of a script are out of date.
//
// This is on the path of every evaluation of the derivative, so an operation costs what it changes,
// not what the script holds. Setting a variable does not visit all that read it, only those that
// have been computed since it last changed; and the search for work stops at a variable that is up
// to date, since all of its inputs are too. The one exception is the variable that was set last,
// whose value did not come from its inputs.
#pragma once

#include <span>
#include <vector>

#include "script/vartable.h"

class dirtyset {
 public:
  dirtyset() = default;

  // Every variable of the table is out of date.
  explicit dirtyset(const vartable& table);

  // The out-of-date variables that the wanted ones need, themselves included, in no special order.
  // The list is valid until the next call.
  const std::vector<varid>& neededFor(std::span<const varid> wanted);

  void markComputed(varid v);

  // v is up to date, and all that is computed from it, or from anything else out of date, is not.
  void markSet(varid v);

  // From now on v does not depend on its inputs.
  void detach(varid v);

 private:
  struct input {
    varid source;
    bool listed;  // in the source's inDeps
  };
  struct edge {
    varid reader;
    size_t slot;  // among the reader's inputs
  };
  struct node {
    bool dirty = true;
    bool visited = false;
    std::vector<input> inputs;
    std::vector<edge> inDeps;
  };

  bool lastSetHasDirtyInput() const;
  void invalidateReaders(varid v);

  std::vector<node> nodes;
  varid lastSet = NO_VAR;
  std::vector<varid> work, needed;  // kept for their capacity
};
