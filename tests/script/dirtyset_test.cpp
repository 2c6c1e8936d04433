/*
 * Compares dirtyset with a slow, plain model of its rules on 500 random graphs of ten variables. A
 * request either sets a variable in both or asks both what it needs, and the answers must agree in
 * any order. The seed is fixed, so a failure repeats.
 */
#include "script/dirtyset.h"

#include <gmock/gmock.h>

#include <random>
#include <set>

namespace {

// The rules without any short cut. Inputs have lower numbers, so one sweep is a closure.
struct plainRules {
  const vartable& table;
  std::vector<bool> dirty = std::vector<bool>(table.size(), true);

  void set(varid target) {
    // Marked for the sweep, so that its dependents become dirty, and clean afterwards, since its
    // value is now given.
    dirty[target] = true;
    for (varid v = 0; v < table.size(); ++v) {
      for (varid input : table[v].outDeps) dirty[v] = dirty[v] || dirty[input];
    }
    dirty[target] = false;
  }

  std::vector<varid> get(varid wanted) {
    std::set<varid> needed{wanted};
    std::vector<varid> computed;
    // Going down meets a variable after its dependents. A clean one still passes the need on to
    // its inputs.
    for (varid v = wanted; v >= 0; --v) {
      if (!needed.contains(v)) continue;
      needed.insert(table[v].outDeps.begin(), table[v].outDeps.end());
      if (dirty[v]) computed.push_back(v);
      dirty[v] = false;
    }
    return computed;
  }
};

TEST(DirtySet, AgreesWithThePlainRulesOnRandomGraphs) {
  constexpr int SIZE = 10;
  std::minstd_rand random(1);
  for (int graph = 0; graph < 500; ++graph) {
    vartable table;
    for (varid v = 0; v < SIZE; ++v) {
      std::vector<varid> inputs(v == 0 ? 0 : random() % 3);
      for (varid& input : inputs) input = static_cast<varid>(random() % v);
      table.define("x", v, inputs);
    }
    dirtyset actual(table);
    plainRules expected{table};
    for (int request = 0; request < 60; ++request) {
      const auto v = static_cast<varid>(random() % SIZE);
      if (random() % 2 == 0) {
        actual.markSet(v);
        expected.set(v);
        continue;
      }
      const std::vector<varid> needed = actual.neededFor({&v, 1});
      ASSERT_THAT(needed, testing::UnorderedElementsAreArray(expected.get(v))) << graph;
      for (varid computed : needed) actual.markComputed(computed);
    }
  }
}

}  // namespace
