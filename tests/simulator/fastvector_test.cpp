/*
 * Runs the same operations on a vector from newFastVector and on a serial one, and compares the
 * outcomes item by item to within 1e-13. resultOf fills its vector and a clone with fixed formulas
 * of the index, so both kinds start from equal numbers, and destroys the two afterwards.
 */
#include "simulator/fastvector.h"

#include <gmock/gmock.h>

#include <cmath>
#include <functional>

namespace {

using operation = std::function<void(N_Vector x, N_Vector y)>;

// What the operation leaves in its first argument.
std::vector<double> resultOf(const operation& op, N_Vector x) {
  N_Vector y = N_VClone(x);
  for (size_t i = 0; i < valuesOf(x).size(); ++i) {
    valuesOf(x)[i] = std::sin(i + 4.0);
    // The divisor stays between 1 and 3, so N_VDiv and N_VInv never come near a division by zero.
    valuesOf(y)[i] = 2 + std::cos(i);
  }
  op(x, y);
  std::vector<double> result(valuesOf(x).begin(), valuesOf(x).end());
  N_VDestroy(x);
  N_VDestroy(y);
  return result;
}

TEST(FastVector, DiffersFromTheSerialVectorOnlyInRounding) {
  const operation operations[] = {
      [](auto x, auto y) { N_VLinearSum(2, x, -3, y, x); },
      [](auto x, auto) { N_VConst(7, x); },
      [](auto x, auto y) { N_VProd(x, y, x); },
      [](auto x, auto y) { N_VDiv(x, y, x); },
      [](auto x, auto y) { N_VScale(3, y, x); },
      [](auto x, auto) { N_VAbs(x, x); },
      [](auto x, auto y) { N_VInv(y, x); },
      [](auto x, auto y) { N_VAddConst(y, 5, x); },
      [](auto x, auto y) { N_VConst(N_VDotProd(x, y), x); },
      [](auto x, auto y) { N_VConst(N_VWrmsNorm(x, y), x); },
  };
  SUNContext context = nullptr;
  ASSERT_EQ(SUNContext_Create(nullptr, &context), 0);
  for (const operation& op : operations) {
    // 29 is three eights and 5 over, so a loop that works in blocks also meets a remainder.
    for (int length : {1, 8, 29}) {
      EXPECT_THAT(resultOf(op, newFastVector(length, context)),
                  testing::Pointwise(testing::DoubleNear(1e-13),
                                     resultOf(op, N_VNew_Serial(length, context))))
          << "operation " << &op - operations;
    }
  }
  SUNContext_Free(&context);
}

}  // namespace
