// CVODE with durvo's fixed settings: backward differentiation, Newton iteration, and GMRES on
// difference quotients, so that a stiff model of any size needs no Jacobian.
//
// A model may correct its state. CVODE offers no way into its own history, so such a model is
// integrated one step at a time, with output times reached by interpolation, and starts afresh from
// the corrected state whenever that is beyond the tolerances. A jump, such as a reset, restarts
// where it happens, since one step may span many frames. A drift, such as that of a vector's
// length, restarts at the end of its step: tracing it back would make a clamp a hundred times
// slower.
#pragma once

#include <cvode/cvode.h>

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

// Whether two times are the same but for rounding.
bool approxEqual(double a, double b);

class integrator {
 public:
  // Computes `out` from the time and the state.
  using function = std::function<void(double t, std::span<const double> y, std::span<double> out)>;

  static constexpr double RELATIVE_TOLERANCE = 1e-3;
  static constexpr double ABSOLUTE_TOLERANCE = 1e-5;
  static constexpr int MAX_KRYLOV_DIMENSION = 300;

  // `correction` may be null.
  integrator(double t0, std::span<const double> y0, function derivative, function correction);
  integrator(const integrator&) = delete;

  // The corrected state at that time, valid until the next call. A failure is fatal.
  std::span<const double> advanceTo(double tout);

 private:
  struct release {
    void operator()(SUNContext context) const;
    void operator()(N_Vector vector) const;
    void operator()(SUNLinearSolver solver) const;
    void operator()(void* cvodeMem) const;
  };
  template <class Handle>
  using owned = std::unique_ptr<std::remove_pointer_t<Handle>, release>;

  // The correction at one time.
  struct sample {
    double t;
    std::vector<double> corrected;
    std::vector<double> sizes;  // how many tolerances it moves each component
  };

  static int rhs(double t, N_Vector y, N_Vector ydot, void* userData);
  static void noteError(int code, const char*, const char*, char* message, void* userData);

  void stepWithCorrections(double tout);
  sample sampleAt(double t);
  std::optional<sample> findJump(const sample& before, const sample& after, int bisections);
  void restart(double interval);
  void requireFinite(std::span<const double> y) const;
  void check(bool succeeded) const;
  [[noreturn]] void fail(const std::string& reason) const;

  function derivative, correction;
  owned<SUNContext> context;
  owned<N_Vector> nvs;
  owned<SUNLinearSolver> linearSolver;
  owned<void*> cvodeMem;
  std::string lastError = "there is not enough memory.";
  double lastOutput;

  // For a model with a correction.
  sample current;  // how far the integration has come, within the last step
  double stepEnd;  // a jump cuts the step short
  double direction = 0;
  int restarts = 0;
  double progressMark;
};
