#include "simulator/integrator.h"

#include <sunlinsol/sunlinsol_spgmr.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <sstream>

#include "simulator/fastvector.h"
#include "support/fatal.h"
#include "support/finite.h"

namespace {

// CVODE's own limit between two outputs, which it does not apply to single steps.
constexpr int MAX_STEPS = 500;

// Restarts have stopped advancing the time when so many of them cover less than this share of an
// output interval.
constexpr int RESTARTS_PER_CHECK = 1000;
constexpr double LEAST_PROGRESS = 1e-7;

// A correction drifts if it grows by no more than this factor, from the tolerance or above it.
constexpr double LARGEST_DRIFT = 4;
constexpr int MAX_BISECTIONS = 20;

double inTolerances(double value, double corrected) {
  const double tolerance =
      integrator::RELATIVE_TOLERANCE * std::abs(value) + integrator::ABSOLUTE_TOLERANCE;
  return std::isfinite(corrected) ? std::abs(corrected - value) / tolerance : INFINITY;
}

// Each component on its own, or one that drifts would hide the jump of another.
bool onlyDrifts(std::span<const double> before, std::span<const double> after) {
  return std::ranges::equal(before, after, [](double from, double to) {
    return to <= LARGEST_DRIFT * std::max(from, 1.0);
  });
}

}  // namespace

bool approxEqual(double a, double b) {
  constexpr double TOLERANCE = 1000 * std::numeric_limits<double>::epsilon();
  return std::abs(a - b) <= std::max(std::abs(a), std::abs(b)) * TOLERANCE;
}

void integrator::release::operator()(SUNContext context) const {
  SUNContext_Free(&context);
}

void integrator::release::operator()(N_Vector vector) const {
  N_VDestroy(vector);
}

void integrator::release::operator()(SUNLinearSolver solver) const {
  SUNLinSolFree(solver);
}

void integrator::release::operator()(void* cvodeMem) const {
  CVodeFree(&cvodeMem);
}

integrator::integrator(double t0, std::span<const double> y0, function derivative,
                       function correction)
    : derivative(std::move(derivative)),
      correction(std::move(correction)),
      lastOutput(t0),
      current{t0, {}, std::vector<double>(y0.size())},
      stepEnd(t0),
      progressMark(t0) {
  const int neq = static_cast<int>(y0.size());
  SUNContext newContext = nullptr;
  check(SUNContext_Create(nullptr, &newContext) == 0);
  context.reset(newContext);

  nvs.reset(newFastVector(neq, context.get()));
  check(nvs != nullptr);
  std::ranges::copy(y0, valuesOf(nvs.get()).begin());

  // A Krylov space has no more dimensions than there are equations, and every solve clears a
  // matrix of the size that is asked for here.
  const int dimension = std::min(neq, MAX_KRYLOV_DIMENSION);
  linearSolver.reset(SUNLinSol_SPGMR(nvs.get(), SUN_PREC_NONE, dimension, context.get()));
  check(linearSolver != nullptr);

  cvodeMem.reset(CVodeCreate(CV_BDF, context.get()));
  void* mem = cvodeMem.get();
  check(mem && CVodeSetErrHandlerFn(mem, noteError, this) == CV_SUCCESS &&
        CVodeInit(mem, rhs, t0, nvs.get()) == CV_SUCCESS &&
        CVodeSStolerances(mem, RELATIVE_TOLERANCE, ABSOLUTE_TOLERANCE) == CV_SUCCESS &&
        CVodeSetUserData(mem, this) == CV_SUCCESS &&
        CVodeSetLinearSolver(mem, linearSolver.get(), nullptr) == CV_SUCCESS);
}

std::span<const double> integrator::advanceTo(double tout) {
  if (correction) {
    stepWithCorrections(tout);
  } else {
    double reached = 0;
    check(CVode(cvodeMem.get(), tout, nvs.get(), &reached, CV_NORMAL) == CV_SUCCESS);
  }
  const std::span<const double> y = correction ? current.corrected : valuesOf(nvs.get());
  requireFinite(y);
  lastOutput = tout;
  return y;
}

void integrator::stepWithCorrections(double tout) {
  const double interval = tout - lastOutput;
  if (direction == 0) direction = std::copysign(1.0, interval);

  for (int steps = 0; current.t != tout;) {
    // A restart erases the step that outputs are interpolated in, so it waits for the next step.
    if (current.t == stepEnd) {
      if (std::ranges::max(current.sizes) > 1) {
        restart(interval);
        steps = 0;
      }
      if (steps++ == MAX_STEPS) {
        fail(std::to_string(MAX_STEPS) +
             " steps taken before reaching the next output time (mxstep).");
      }
      // The time given here only scales a first step. With tout itself, the steps after restarts
      // would shrink as they near it and never pass it.
      const double ahead = stepEnd + interval;
      check(CVode(cvodeMem.get(), ahead, nvs.get(), &stepEnd, CV_ONE_STEP) == CV_SUCCESS);
    }
    sample next = sampleAt((tout - stepEnd) * direction > 0 ? stepEnd : tout);
    if (std::optional<sample> jump = findJump(current, next, MAX_BISECTIONS)) {
      next = std::move(*jump);
      stepEnd = next.t;
    }
    current = std::move(next);
  }
}

// t lies within the last step.
integrator::sample integrator::sampleAt(double t) {
  check(CVodeGetDky(cvodeMem.get(), t, 0, nvs.get()) == CV_SUCCESS);
  const std::span<const double> y = valuesOf(nvs.get());
  sample taken{t, std::vector<double>(y.size()), std::vector<double>(y.size())};
  correction(t, y, taken.corrected);
  std::ranges::transform(y, taken.corrected, taken.sizes.begin(), inTolerances);
  return taken;
}

// The sample just past the first jump. Seen over ever shorter times, all else turns out to drift.
std::optional<integrator::sample> integrator::findJump(const sample& before, const sample& after,
                                                       int bisections) {
  if (onlyDrifts(before.sizes, after.sizes)) return std::nullopt;
  if (bisections == 0) return after;
  const sample middle = sampleAt(std::midpoint(before.t, after.t));
  if (std::optional<sample> jump = findJump(before, middle, bisections - 1)) return jump;
  return findJump(middle, after, bisections - 1);
}

void integrator::restart(double interval) {
  if (++restarts == RESTARTS_PER_CHECK) {
    if (std::abs(stepEnd - progressMark) < LEAST_PROGRESS * std::abs(interval)) {
      fail("the correction of S keeps restarting the integration, and the time stands still.");
    }
    restarts = 0;
    progressMark = stepEnd;
  }
  requireFinite(current.corrected);
  std::ranges::copy(current.corrected, valuesOf(nvs.get()).begin());
  check(CVodeReInit(cvodeMem.get(), stepEnd, nvs.get()) == CV_SUCCESS);
  std::ranges::fill(current.sizes, 0);
}

int integrator::rhs(double t, N_Vector y, N_Vector ydot, void* userData) {
  static_cast<integrator*>(userData)->derivative(t, valuesOf(y), valuesOf(ydot));
  return 0;
}

void integrator::noteError(int code, const char*, const char*, char* message, void* userData) {
  if (code == CV_WARNING) return;
  std::string& noted = static_cast<integrator*>(userData)->lastError = message;
  std::ranges::replace(noted, '\n', ' ');
}

void integrator::requireFinite(std::span<const double> y) const {
  if (!allFinite(y)) fail("the state is no longer finite.");
}

void integrator::check(bool succeeded) const {
  if (!succeeded) fail(lastError);
}

void integrator::fail(const std::string& reason) const {
  double reached = current.t;
  if (cvodeMem && !correction) CVodeGetCurrentTime(cvodeMem.get(), &reached);
  std::ostringstream message;
  message << "The integration failed at T = " << reached << ": " << reason;
  fatal(message.str());
}
