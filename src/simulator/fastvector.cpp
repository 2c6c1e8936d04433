/*
 * SUNDIALS reaches a vector's arithmetic through a table of function pointers, and newFastVector()
 * replaces entries of that table with the functions here. Those that fill a vector run through
 * assign(), and those that reduce vectors to one number run through sum(). Both index raw arrays
 * without checks, so the vectors of one call must have equal lengths.
 */
#include "simulator/fastvector.h"

#include <cmath>
#include <functional>

#include "support/fatal.h"

namespace {

// z[i] = f(x[i], ...); z may be one of the arguments.
template <class F, class... Vectors>
void assign(N_Vector z, F f, Vectors... arguments) {
  // Only z's length bounds the loop. With no arguments, as in constant(), f is called without
  // parameters for each element.
  [&](std::span<double> out, const auto*... in) {
    for (size_t i = 0; i < out.size(); ++i) out[i] = f(in[i]...);
  }(valuesOf(z), NV_DATA_S(arguments)...);
}

// The sum of f(x[i], y[i]). The compiler may not reorder one running sum, so there are several.
template <class F>
double sum(F f, std::span<const double> x, std::span<const double> y) {
  // Each lane is a running sum of its own, so the additions can be done side by side. Of 20
  // values, 16 go through the lanes in two rounds and the last 4 are added to the total singly.
  constexpr size_t LANES = 8;
  double lanes[LANES] = {};
  size_t i = 0;
  for (; i + LANES <= x.size(); i += LANES) {
    for (size_t lane = 0; lane < LANES; ++lane) lanes[lane] += f(x[i + lane], y[i + lane]);
  }
  double total = 0;
  for (double lane : lanes) total += lane;
  for (; i < x.size(); ++i) total += f(x[i], y[i]);
  return total;
}

void linearSum(double a, N_Vector x, double b, N_Vector y, N_Vector z) {
  assign(
      z, [=](double xi, double yi) { return a * xi + b * yi; }, x, y);
}

void constant(double c, N_Vector z) {
  assign(z, [=] { return c; });
}

void product(N_Vector x, N_Vector y, N_Vector z) {
  assign(z, std::multiplies(), x, y);
}

void quotient(N_Vector x, N_Vector y, N_Vector z) {
  assign(z, std::divides(), x, y);
}

void scale(double c, N_Vector x, N_Vector z) {
  assign(
      z, [=](double xi) { return c * xi; }, x);
}

void absolute(N_Vector x, N_Vector z) {
  assign(
      z, [](double xi) { return std::abs(xi); }, x);
}

void inverse(N_Vector x, N_Vector z) {
  assign(
      z, [](double xi) { return 1 / xi; }, x);
}

void addConstant(N_Vector x, double b, N_Vector z) {
  assign(
      z, [=](double xi) { return xi + b; }, x);
}

double dotProduct(N_Vector x, N_Vector y) {
  return sum(std::multiplies(), valuesOf(x), valuesOf(y));
}

double weightedNorm(N_Vector x, N_Vector w) {
  const auto square = [](double xi, double wi) { return (xi * wi) * (xi * wi); };
  // The mean is taken before the root: x = (3, 4) with weights of 1 gives sqrt(25 / 2), about
  // 3.54.
  return std::sqrt(sum(square, valuesOf(x), valuesOf(w)) / NV_LENGTH_S(x));
}

// N_VClone() writes to the result without looking, so a failure cannot be returned.
N_Vector clone(N_Vector x) {
  // This calls the serial function directly, since N_VClone() would come back here through the
  // table.
  if (N_Vector copy = N_VClone_Serial(x)) return copy;
  fatal("There is not enough memory for the integrator's copies of the " +
        std::to_string(NV_LENGTH_S(x)) + " values of the state.");
}

}  // namespace

N_Vector newFastVector(sunindextype length, SUNContext context) {
  N_Vector v = N_VNew_Serial(length, context);
  if (!v) return nullptr;
  // Entries that are not set here keep the serial versions.
  v->ops->nvclone = clone;
  v->ops->nvlinearsum = linearSum;
  v->ops->nvconst = constant;
  v->ops->nvprod = product;
  v->ops->nvdiv = quotient;
  v->ops->nvscale = scale;
  v->ops->nvabs = absolute;
  v->ops->nvinv = inverse;
  v->ops->nvaddconst = addConstant;
  v->ops->nvdotprod = dotProduct;
  v->ops->nvwrmsnorm = weightedNorm;
  return v;
}
