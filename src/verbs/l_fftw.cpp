// fft, fftr2c and fftc2r: unnormalised Fourier transforms over all axes.

#include <fftw3.h>

#include <algorithm>

#include "verbs/library.h"

namespace {

void execute(fftw_plan newPlan) {
  // Owns the plan, so that it is destroyed after its single use.
  const std::unique_ptr<fftw_plan_s, void (*)(fftw_plan)> plan(newPlan, fftw_destroy_plan);
  fftw_execute(plan.get());
}

fftw_complex* complexAtoms(jarray& array) {
  return array.atoms<fftw_complex>().data();
}

// FFTW takes its extents as int, while a jarray keeps them in 64 bits.
std::vector<int> extentsOf(const jarray& array) {
  return {array.shape(), array.shape() + array.rank()};
}

// The shape of the non-redundant half of a real array's transform.
std::vector<int64_t> halved(std::vector<int64_t> shape) {
  shape.back() = shape.back() / 2 + 1;
  return shape;
}

// Each atom must be 0 or 1, though the first alone sets the direction.
bool isDirection(const jarray& x) {
  if (!x.isReal() || x.size() == 0) return false;
  for (int i = 0; i < x.size(); ++i) {
    if (x.get<double>(i) != 0 && x.get<double>(i) != 1) return false;
  }
  return true;
}

}  // namespace

jarray fftMonad(jarray y) {
  return fftDyad(jarray::scalar(y.getEngine(), jarray::T_BOOL, 0), y);
}

jarray fftDyad(jarray x, jarray y) {
  if (!isDirection(x)) return y.getEngine()->refuse("x must be 0 (forward) or 1 (backward)");
  if (!y.isPlain() || y.size() == 0) return refuseValue(y, "y must be numbers with no empty axis");
  jarray in = y.convert(jarray::T_COMPLEX);
  jarray out(y.getEngine(), jarray::T_COMPLEX, y.extents());
  if (!in || !out) return {};

  const int sign = x.get<double>(0) == 0 ? FFTW_FORWARD : FFTW_BACKWARD;
  // FFTW_ESTIMATE plans without touching the arrays. A measuring plan would overwrite the input,
  // which is already filled in. Nothing is scaled, so forward and then backward multiplies 8
  // values by 8.
  execute(fftw_plan_dft(y.rank(), extentsOf(y).data(), complexAtoms(in), complexAtoms(out), sign,
                        FFTW_ESTIMATE));
  return out;
}

jarray fftr2cMonad(jarray y) {
  // A scalar has no last axis for halved() to cut, so rank 0 is refused here, though fftDyad()
  // takes it.
  if (!y.readsAsDouble() || y.rank() == 0 || y.size() == 0) {
    return refuseValue(y, "y must be real numbers of rank 1 or more with no empty axis");
  }
  jarray in = y.convert(jarray::T_FLOAT);
  jarray out(y.getEngine(), jarray::T_COMPLEX, halved(y.extents()));
  if (!in || !out) return {};

  execute(fftw_plan_dft_r2c(y.rank(), extentsOf(y).data(), in.atoms<double>().data(),
                            complexAtoms(out), FFTW_ESTIMATE));
  return out;
}

jarray fftc2rDyad(jarray x, jarray y) {
  if (!x.readsAsInteger() || !x.isReal() || x.rank() > 1 || x.size() == 0) {
    return refuseValue(x, "x must be the shape of the result, one or more integers");
  }
  const jarray extents = x.convert(jarray::T_INT);
  if (!extents) return {};
  const std::vector shape(extents.atoms<int64_t>().begin(), extents.atoms<int64_t>().end());
  // Must come after the test for an empty x, as an empty list has no minimum.
  if (std::ranges::min(shape) < 1) return y.getEngine()->refuse("x must hold extents of 1 or more");
  // The shape of y cannot tell an even extent from an odd one, since 8 and 9 both halve to 5. That
  // is why x must give the full shape.
  if (!y.isPlain() || y.extents() != halved(shape)) {
    return refuseValue(y, "y must be numbers of the shape x, its last extent n cut to 1+<.n%2");
  }

  // This transform overwrites its input, which is our own copy of J's array in any case.
  jarray in = y.convert(jarray::T_COMPLEX);
  jarray out(y.getEngine(), jarray::T_FLOAT, shape);
  if (!in || !out) return {};
  // FFTW wants the extents of the real side here, so they come from out and not from in.
  execute(fftw_plan_dft_c2r(out.rank(), extentsOf(out).data(), complexAtoms(in),
                            out.atoms<double>().data(), FFTW_ESTIMATE));
  return out;
}
