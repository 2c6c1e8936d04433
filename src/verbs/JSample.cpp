/*
 * Evaluates a J verb at the points of the unit cube that Cuba asks for. cubaSample() stretches
 * them over the box, applies the verb to all of them at once, and multiplies its values by the
 * volume of the box, which turns the mean over the cube into the integral over the box. An empty
 * jarray from any step ends the run with STOP_CUHRE.
 */
#include "verbs/JSample.h"

#include <cmath>

#include "verbs/library.h"

namespace {

constexpr int STOP_CUHRE = -999;

// Fills the columns of the table, and returns the volume of the box.
double mapToBox(const double* points, std::span<const double> bounds, jarray& table) {
  const int ndim = table.extent(0);
  double volume = 1;
  for (int k = 0; k < ndim; ++k) {
    const double lower = bounds[2 * k], width = bounds[2 * k + 1] - lower;
    // Cuba stores point after point, the table dimension after dimension. Between bounds 2 and 5,
    // a coordinate of 0.5 becomes 3.5.
    for (int j = 0; j < table.extent(1); ++j) table.at(k, j) = width * points[j * ndim + k] + lower;
    volume *= width;
  }
  return volume;
}

jarray valuesAt(const jarray& table, int ncomp, jengine::operand1 integrand) {
  const jarray values = integrand(table);
  if (!values) return values;
  const int64_t n = table.extent(1);
  const std::vector<int64_t> shape = values.extents();
  if (values.readsAsDouble() &&
      (shape == std::vector<int64_t>{ncomp, n} || (ncomp == 1 && shape == std::vector{n}))) {
    return values;
  }
  return refuseValue(values, "for " + std::to_string(n) + " points u must give a table of " +
                                 std::to_string(ncomp) + " by " + std::to_string(n) +
                                 " real numbers");
}

}  // namespace

int cubaSample(const int* ndim, const double* points, const int* ncomp, double* values,
               void* userData, const int* npoints) {
  const cubaUserData& box = *static_cast<const cubaUserData*>(userData);
  jarray table(box.engine, jarray::T_FLOAT, {*ndim, *npoints});
  if (!table) return STOP_CUHRE;
  const double volume = mapToBox(points, box.bounds, table);
  const jarray res = valuesAt(table, *ncomp, box.integrand);
  if (!res) return STOP_CUHRE;

  for (int c = 0; c < *ncomp; ++c) {
    for (int j = 0; j < *npoints; ++j) {
      // Tested after the scaling, so that a product that overflows is caught too.
      const double value = res.get<double>(c * *npoints + j) * volume;
      if (!std::isfinite(value)) {
        box.engine->refuse("u must give finite numbers throughout the box");
        return STOP_CUHRE;
      }
      // The order turns round again: with 2 components and 3 points, component 1 of point 0 moves
      // from atom 3 to values[1].
      values[static_cast<size_t>(j) * *ncomp + c] = value;
    }
  }
  return 0;
}
