// The floor that durvo is measured against: CVODE with durvo's settings, and a right-hand side that
// only hands T and S to J, runs one sentence and reads dSdT. No script layer, no trajectory.
//
//   bare-loop <sentence for S> <sentence for dSdT> <frames> <interval>

#include <sunlinsol/sunlinsol_spgmr.h>

#include <algorithm>
#include <string>

#include "engine/japi.h"
#include "engine/jarray.h"
#include "simulator/fastvector.h"
#include "simulator/heap.h"
#include "simulator/integrator.h"
#include "support/fatal.h"

namespace {

// The shape is a copy, because what JGetM points at belongs to J and the shape is needed for each
// later call of rhs.
struct model {
  void* j;
  const char* derivative;
  std::vector<int64_t> shape;
};

struct noun {
  int64_t type = jarray::T_FLOAT, rank = 0;
  const int64_t* shape = nullptr;
  const void* atoms = nullptr;
};

void require(bool condition) {
  if (!condition) fatal("The bare loop failed.");
}

void setDoubles(void* j, const char* name, noun n) {
  require(JSetM(j, name, &n.type, &n.rank, &n.shape, &n.atoms) == 0);
}

// The atoms stay in J's memory, so callers copy them out before they run another sentence. A
// result that is not floating-point, such as an integer S, ends the program.
noun evaluate(void* j, const char* sentence, const char* name) {
  noun n;
  require(JDo(j, sentence) == 0 && JGetM(j, name, &n.type, &n.rank, &n.shape, &n.atoms) == 0 &&
          n.type == jarray::T_FLOAT);
  return n;
}

// The length comes from the vector, so the noun must hold at least that many doubles.
void copyInto(N_Vector v, const noun& n) {
  std::copy_n(static_cast<const double*>(n.atoms), NV_LENGTH_S(v), NV_DATA_S(v));
}

// A J error ends the program inside require, so CVODE sees no failure code from here.
int rhs(double t, N_Vector y, N_Vector ydot, void* userData) {
  const model& m = *static_cast<const model*>(userData);
  setDoubles(m.j, "T", {.shape = m.shape.data(), .atoms = &t});
  setDoubles(m.j, "S",
             {.rank = std::ssize(m.shape), .shape = m.shape.data(), .atoms = NV_DATA_S(y)});
  copyInto(ydot, evaluate(m.j, m.derivative, "dSdT"));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  require(argc == 5);
  keepFreedMemory();
  void* j = JInit2(jLibraryFolder().c_str());
  const noun initial = evaluate(j, argv[1], "S");
  // A scalar S has rank 0 and an empty shape, which leaves neq at 1; a 256 by 256 table gives
  // 65536.
  model m{j, argv[2], {initial.shape, initial.shape + initial.rank}};
  int neq = 1;
  for (int64_t extent : m.shape) neq *= static_cast<int>(extent);

  SUNContext context = nullptr;
  require(SUNContext_Create(nullptr, &context) == 0);
  N_Vector y = newFastVector(neq, context);
  copyInto(y, initial);
  // A Krylov space needs no more dimensions than there are unknowns, so a state of 3 numbers asks
  // for at most 3.
  const int dimension = std::min(neq, integrator::MAX_KRYLOV_DIMENSION);
  void* cvode = CVodeCreate(CV_BDF, context);
  // CVodeInit has to come before the tolerances and the solver. CVODE keeps the address of m,
  // which must therefore outlive the integration.
  require(CVodeInit(cvode, rhs, 0, y) == 0 && CVodeSetUserData(cvode, &m) == 0 &&
          CVodeSStolerances(cvode, integrator::RELATIVE_TOLERANCE,
                            integrator::ABSOLUTE_TOLERANCE) == 0 &&
          CVodeSetLinearSolver(cvode, SUNLinSol_SPGMR(y, SUN_PREC_NONE, dimension, context),
                               nullptr) == 0);

  const int frames = std::stoi(argv[3]);
  const double interval = std::stod(argv[4]);
  double reached = 0;
  for (int frame = 1; frame <= frames; ++frame) {
    // Multiplying keeps rounding errors from adding up over the frames. CV_NORMAL steps past the
    // requested time and interpolates back to it.
    require(CVode(cvode, frame * interval, y, &reached, CV_NORMAL) == 0);
  }
}
