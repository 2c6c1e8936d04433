// The integrand that Cuhre sees: a J verb over one box.
//
// Cuhre samples the unit cube, a whole rule's points at a time. They go to the verb as one table
// with a column for each point, so a region costs one call into J, not one for every point.
#pragma once

#include <span>

#include "engine/jengine.h"

struct cubaUserData {
  std::span<const double> bounds;  // lower and upper, for one dimension after another
  jengine* engine;
  jengine::operand1 integrand;
};

// Cuba's vectorised integrand. When the verb fails, or gives what cannot be integrated, it has
// refused in the running native's name, and Cuhre stops with CUHRE_ABORTED.
int cubaSample(const int* ndim, const double* points, const int* ncomp, double* values,
               void* userData, const int* npoints);

inline constexpr int CUHRE_ABORTED = -99;
