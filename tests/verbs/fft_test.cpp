/*
 * Checks fft, fftr2c and fftc2r against dft, a direct sum over all indices written in J, for a
 * scalar and for arrays of one to three axes. The other test covers left arguments of several
 * types.
 */
#include "harness/words.h"

namespace {

using Fft = Words;

TEST_F(Fft, AgreesWithTheDefinitionAndLeavesItsArguments) {
  // x dft y sums over all indices j the terms y[j] exp(x 2 pi i j.k / n).
  given({"indices =: $ #: i.@#@,",
         "dft =: 4 : '($ y) $ (^ x * 0j2p1 * k +/@:*\"1/ (k =. indices y) %\"1 $ y) +/ . * , y'"});
  for (std::string shape : {"''", "1", "5", "8", "3 4", "4 5", "2 3 4", "3 1 5"}) {
    SCOPED_TRACE(shape);
    given({"sample =: 3 : '(" + (shape == "''" ? "0 $ 0" : shape) + ") $ y o. *: 1 + i. 99'",
           "r =: sample 1", "z =: r j. sample 2"});
    EXPECT_TRUE(near("fft z", "_1 dft z", "1e_12"));
    EXPECT_TRUE(near("1 fft z", "1 dft z", "1e_12"));
    EXPECT_TRUE(near("fft r > 0", "_1 dft r > 0", "1e_12"));
    if (shape != "''") {
      given({"half =: fftr2c r"});
      // The real transform keeps 1 + <. n % 2 items of the last axis: 3 for a length of 5, and 5
      // for 8.
      EXPECT_TRUE(near("half", "(1 + <. -: {: $ r) {.\"1 ] _1 dft r", "1e_12"));
      // Neither direction scales, so the round trip multiplies r by its number of items.
      EXPECT_TRUE(near("($ r) fftc2r half", "r * # , r", "1e_12"));
      // Fails if fftc2r used its argument as work space.
      EXPECT_TRUE(holds("half -: fftr2c r"));
    }
    EXPECT_TRUE(holds("(r -: sample 1) *. z -: r j. sample 2"));
  }
}

TEST_F(Fft, LeftArgumentsOfAnyFittingType) {
  for (std::string backward : {"2 - 1", "1.5 - 0.5", "1 0"}) {
    EXPECT_TRUE(holds("(1 fft 1 2 4) -: (" + backward + ") fft 1 2 4"));
  }
  EXPECT_TRUE(holds("(fft 1 2 4) -: (0.5 - 0.5) fft 1 2 4"));
  // Three complex items could come from 4 or 5 real ones, so x has to give the length.
  EXPECT_TRUE(near("4 fftc2r fftr2c 1 2 4 8", "4 8 16 32", "1e_12"));
}

}  // namespace
