// cuba: adaptive cubature over a batch of boxes, with one run of Cuba's Cuhre for each.

#include <cuba.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <iostream>

#include "support/finite.h"
#include "verbs/JSample.h"
#include "verbs/library.h"
#include "verbs/verbose.h"

namespace {

constexpr int MAX_EVALUATIONS = 10'000'000;
constexpr int MAX_COMPONENTS = 1024;  // Cuba's own limit

// A rule has more than 2^ndim points. Beyond this a single one exceeds MAX_EVALUATIONS, and Cuba
// ends the process when it cannot allocate them.
constexpr int MAX_DIMENSIONS = 23;

struct tolerances {
  double epsabs, epsrel;
};

// "Integrating:  33.33%", redrawn in place.
class progressLine {
 public:
  explicit progressLine(bool wanted) : shown(wanted && verbose) { draw("Integrating: "); }
  // Ends the line however integrateBoxes() returns, so that an error message starts on a fresh
  // one.
  ~progressLine() {
    if (shown) std::cerr << std::endl;
  }

  void update(double share) {
    const long now = std::lround(share * 100 * 100);
    // Seven backspaces cover the seven characters that draw() prints after its lead. A share of
    // 1/3 is kept as 3333 and shown as " 33.33%"; a share that rounds to the same number is not
    // drawn again.
    if (std::exchange(hundredths, now) != now) draw("\b\b\b\b\b\b\b");
  }

 private:
  void draw(const char* lead) const {
    if (shown) std::fprintf(stderr, "%s%3ld.%02ld%%", lead, hundredths / 100, hundredths % 100);
  }

  bool shown;
  long hundredths = 0;
};

// Returns Cuhre's `fail`.
int integrateBox(cubaUserData box, tolerances tol, std::span<double> integral) {
  // Cuba would fork workers otherwise.
  const int none = 0;
  cubacores(&none, &none);

  // cuba.h declares the integrand without its optional arguments.
  const auto sampler = reinterpret_cast<integrand_t>(reinterpret_cast<void (*)()>(cubaSample));
  const int ndim = static_cast<int>(box.bounds.size() / 2), ncomp = std::ssize(integral);
  std::vector<double> error(ncomp), prob(ncomp);
  int nregions = 0, neval = 0, fail = 0;
  // The relative tolerance comes before the absolute one here, the reverse of the struct. INT_MAX
  // for nvec lets Cuhre pass as many points as it likes in one call, and key 0 leaves the choice
  // of the rule to it. box is a local copy, which lives until Cuhre returns.
  Cuhre(ndim, ncomp, sampler, &box, /*nvec=*/INT_MAX, tol.epsrel, tol.epsabs, /*flags=*/0,
        /*mineval=*/0, MAX_EVALUATIONS, /*key=*/0, /*statefile=*/nullptr, /*spin=*/nullptr,
        &nregions, &neval, &fail, integral.data(), error.data(), prob.data());
  return fail;
}

bool holdsBoxes(const jarray& y) {
  // Refusing an empty y here guarantees integrateBoxes() a box 0 to probe.
  if (!y.readsAsDouble() || y.rank() < 2 || y.size() == 0) return false;
  const int ndim = y.extent(y.rank() - 2);
  return y.extent(y.rank() - 1) == 2 && ndim >= 2 && ndim <= MAX_DIMENSIONS;
}

// Applies u to the middle of the box, to learn the number of its components.
jarray probe(const cubaUserData& box) {
  const int ndim = static_cast<int>(box.bounds.size() / 2);
  jarray middle(box.engine, jarray::T_FLOAT, {ndim, 1});
  if (!middle) return middle;
  for (int k = 0; k < ndim; ++k) {
    middle.at(k, 0) = (box.bounds[2 * k] + box.bounds[2 * k + 1]) * 0.5;
  }
  const jarray value = box.integrand(middle);
  if (!value) return value;

  // One point is one column, so an integrand with a single component gives a list of 1 or a 1 by 1
  // table. A scalar is refused.
  const bool isColumn = value.rank() == 1 || (value.rank() == 2 && value.extent(1) == 1);
  if (!value.readsAsDouble() || !isColumn || value.size() < 1 || value.size() > MAX_COMPONENTS) {
    return refuseValue(value, "for one point u must give a list or column of 1 to " +
                                  std::to_string(MAX_COMPONENTS) + " real numbers");
  }
  // The least that the values of one rule take up. The largest case, 1024 components in 23
  // dimensions, comes to 2^36 bytes, which needs the 64-bit arithmetic.
  const int64_t bytesPerRule = (int64_t{value.size()} << ndim) * sizeof(double);
  return bytesPerRule > jarray::MAX_SIZE ? jarray() : value;
}

jarray integrateBoxes(jengine::operand1 u, tolerances tol, const jarray& boxes) {
  // The last two axes make a box and the others count them: a y of shape 5 3 2 holds 5 boxes of 6
  // bounds each.
  const size_t boxSize = 2 * boxes.extent(boxes.rank() - 2), count = boxes.size() / boxSize;
  // The bounds are a view into boxes, not a copy, so boxes must outlive each cubaUserData made
  // here.
  const auto box = [&](size_t b) {
    return cubaUserData{boxes.atoms<double>().subspan(b * boxSize, boxSize), boxes.getEngine(), u};
  };
  const jarray sample = probe(box(0));
  if (!sample) return sample;
  const size_t ncomp = sample.size();

  // The axes that count the boxes stay, and the components replace the last two: shape 5 3 2 with
  // 4 components gives 5 4.
  std::vector<int64_t> shape(boxes.shape(), boxes.shape() + boxes.rank() - 2);
  shape.push_back(sample.size());
  jarray result(boxes.getEngine(), jarray::T_FLOAT, shape);
  if (!result) return result;

  progressLine progress(result.size() >= 2);
  for (size_t b = 0; b < count; ++b) {
    // Cuhre writes straight into the result, where box b owns the ncomp atoms from b * ncomp on.
    const int fail = integrateBox(box(b), tol, result.atoms<double>().subspan(b * ncomp, ncomp));
    // cubaSample() has already refused with the precise reason, which a second message would only
    // blur.
    if (fail == CUHRE_ABORTED) return {};
    // One box that fails ends the whole batch, and the integrals found before it are dropped.
    if (fail != 0) {
      return boxes.getEngine()->refuse("box " + std::to_string(b) +
                                       " missed the tolerances after " +
                                       std::to_string(MAX_EVALUATIONS) + " evaluations of u");
    }
    progress.update(static_cast<double>(b + 1) / count);
  }
  return result;
}

}  // namespace

jarray cubaMonad(jengine::operand1 u1, jengine::operand2 u2, jarray y) {
  jarray x(y.getEngine(), jarray::T_FLOAT, {2});
  if (!x) return x;
  // The absolute tolerance comes first, as in the x that a caller gives to cubaDyad().
  x.set(0, 1e-5);
  x.set(1, 1e-3);
  return cubaDyad(u1, u2, x, y);
}

// x carries only the tolerances, so u is applied to one argument here too and its dyadic form goes
// unused.
jarray cubaDyad(jengine::operand1 u1, jengine::operand2, jarray x, jarray y) {
  if (!x.isReal() || x.rank() != 1 || x.size() != 2) {
    return refuseValue(x, "x must be two real numbers, the absolute and the relative tolerance");
  }
  if (!holdsBoxes(y)) {
    return refuseValue(y, "y must be one or more boxes, each a real table of 2 to " +
                              std::to_string(MAX_DIMENSIONS) +
                              " rows of a lower and an upper bound");
  }
  const tolerances tol{x.get<double>(0), x.get<double>(1)};
  // Only NaN is refused here; an infinite tolerance passes.
  if (std::isnan(tol.epsabs) || std::isnan(tol.epsrel)) {
    return y.getEngine()->refuse("the tolerances x must be numbers, not _.");
  }
  const jarray boxes = y.convert(jarray::T_FLOAT);
  if (!boxes) return boxes;
  // An infinite bound would make the width and the volume in mapToBox() infinite. Bounds in
  // falling order are allowed: the width turns negative, and so the integral changes its sign.
  if (!allFinite(boxes.atoms<double>())) {
    return y.getEngine()->refuse("the bounds of the boxes y must be finite");
  }
  return integrateBoxes(u1, tol, boxes);
}
