// SUNDIALS' serial vector with compiled loops of our own.
//
// Debian builds SUNDIALS without optimisation, and on a large state its vector operations then take
// longer than the model. The loops change nothing but rounding, and every vector that CVODE clones
// from this one inherits them. A clone that finds no memory is fatal.
#pragma once

#include <nvector/nvector_serial.h>

#include <span>

// Null if memory has run out. The caller destroys it with N_VDestroy.
N_Vector newFastVector(sunindextype length, SUNContext context);

inline std::span<double> valuesOf(N_Vector v) {
  return {NV_DATA_S(v), static_cast<size_t>(NV_LENGTH_S(v))};
}
