// The one test for infinities and NaNs, which the simulator and the verbs both refuse.
#pragma once

#include <algorithm>
#include <cmath>
#include <span>

inline bool allFinite(std::span<const double> values) {
  return std::ranges::all_of(values, [](double value) { return std::isfinite(value); });
}
