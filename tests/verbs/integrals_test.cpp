/*
 * Tests the integration words: quadvav and vadapt along a line, cuba over boxes, and int, which
 * serves both. Integrals with known values check accuracy; others check the edges, the naming of
 * operands, the batching of calls and the nesting of one integral in another. The last tests do
 * this in whole runs of the program, inside a derivative and with progress shown.
 */
#include "harness/programs.h"
#include "harness/words.h"

namespace {

using Integrals = Words;
using IntegralsInRuns = Programs;

TEST_F(Integrals, QuadratureMeetsItsTolerance) {
  struct row {
    std::string integrand, breakpoints, exact;
  };
  // Breakpoints may descend, which turns the sign: *: from 3 down to 0 gives _9. They may be
  // infinite, or complex and so describe a path: the last row goes once around the pole of % at 0
  // and gets 2 pi i.
  const row cases[] = {{"1&o.", "0 1p1", "2"},
                       {"*:", "3 1 0", "_9"},
                       {"|", "_1 0 2", "2.5"},
                       {"*:", "0.1 0.3", "0.026 % 3"},  // an end maps to just beyond 1
                       {"*:", "0.1 0.7", "0.342 % 3"},
                       {"^@-", "0 1 _", "1"},
                       {"^", "__ _1 1", "1x1"},
                       {"^@-@*:", "__ _", "%: 1p1"},
                       {"%@>:@*:", "_ 1 __", "_1p1"},
                       {"%@%:", "0 1", "2"},
                       {"^.", "0 1", "_1"},
                       {"%@%:@-.@*:", "_1 1", "1p1"},
                       {"1&o.@(50&*)", "0 3", "(1 - 2 o. 150) % 50"},
                       {"(] ,: 1&o.@(50&*))", "3 0", "- 4.5 , (1 - 2 o. 150) % 50"},
                       {"(i. 2 3)&(*/)@:%:@:|", "_1 2", "(i. 2 3) * 2r3 * 1 + %: 8"},
                       {"^@j.", "0 1p1", "0j2"},
                       {"*:", "0 1j1 2", "8r3"},
                       {"%", "1 0j1 _1 0j_1 1", "0j2p1"}};
  for (const row& c : cases) {
    SCOPED_TRACE(c.integrand + " over " + c.breakpoints);
    // The largest magnitude in the exact result, so the tolerance is relative even where one
    // component is small.
    given({"f =: " + c.integrand, "p =: " + c.breakpoints, "exact =: " + c.exact,
           "scale =: >./ , | exact", "'value error' =: f quadvav p"});
    EXPECT_TRUE(near("value", "exact", "(1e_5 * scale)"));
    // int must return the very value of quadvav, and the error must have its shape and no negative
    // real part.
    EXPECT_TRUE(holds("(value -: f int p) *. (($ error) -: $ value) *. *./ , 0 <: 9 o. error"));
    EXPECT_TRUE(near("1e_9 0 f int p", "exact", "1e_7"));
  }
}

TEST_F(Integrals, QuadratureAtItsEdges) {
  // wild has a component that is zero throughout and one that oscillates far too fast to resolve.
  // It also records how many abscissas it gets in each call.
  given({"message =: 'interval must be monotonic'",
         "wild =: 3 : '(0 * y) ,: 1 o. 1e7 * 1 + y [ sizes =: sizes , # y'", "sizes =: ''"});
  // The order matters at the end: the last claim reads the sizes that the claim before it
  // recorded, 15 abscissas at first and twice as many each time, up to 7680.
  for (std::string claim : {
           "(0 0 -: ] quadvav 2) *. (0 0 -: ] quadvav 0 1 0) *. (2 3 $ 0) -: 3&# quadvav 2 2",
           "(message -: ] quadvav 0 1 1 2) *. (message -: ] quadvav 2 1 1 0)",
           "message -: ] int 0 2 1",
           "(0 0 %: quadvav 0 1) -: %: quadvav 0 1",
           // No abscissa rounds onto a singular end.
           "1e_3 > | 4 - ^&_0.75 int 0 1",
           "1e_3 > | 4 - ^&_0.75@- int _1 0",
           "1e_7 > | 4 + 1e_10 1e_9 (^. % %:) int 0 1",
           // The Kronrod rule is exact to degree 22, and Gauss's to 13.
           "1e_15 > | (2 % 23) - {. 1 1 (^&22@] vadapt ]) _1 1",
           "1e_15 > | {: 1 1 (^&12@] vadapt ]) _1 1",
           "1e_15 > | 2 - {. 0 0 (* vadapt (6&*)) 0 1",
           // Only the component that missed is marked, and the work is bounded.
           "0 _1 -: * {: 1e_12 0 (wild@:] vadapt ]) 0 1",
           "sizes -: 15 * 2 ^ i. 10",
       }) {
    EXPECT_TRUE(holds(claim));
  }
}

TEST_F(Integrals, IntegrandsMayHaveAnyName) {
  for (std::string name :
       {"a", "b", "J", "tol", "subs", "hom", "tx", "xt", "result", "r", "right"}) {
    SCOPED_TRACE(name);
    // Each of the three terms integrates a square from 0 to 1 and gives a third, together 1. The
    // table 2 2 $ 0 1 makes int integrate over a box and return an error as well, hence the {. in
    // front.
    const std::string sum = "(f int 0 1) + (" + name + " int 0 1) + {. (f@{. int 2 2 $ 0 1)";
    given({name + " =: *:", "f =: " + name + "\"0"});
    EXPECT_TRUE(near(sum, "1", "1e_9"));
    // Inside caller the name is a local verb that doubles, so each term gives 1 and the sum is 3.
    // With the global squares it would be 1.
    j.defineExplicit("caller", jengine::VERB, name + " =. +:\nf =. " + name + "\"0\n" + sum + '\n');
    EXPECT_TRUE(near("caller 0", "3", "1e_9"));
  }
}

TEST_F(Integrals, CubatureOfBatchesWithOneCallForEachRule) {
  // f gives two results for each point and notes the distinct numbers of points that it was
  // handed.
  given({"f =: 3 : '(^ +/ y) ,: */ y [ sizes =: ~. sizes , {: $ y'"});
  for (const auto& [ndim, points] : {std::pair{"2", "65"}, {"3", "127"}, {"4", "153"}}) {
    // The bounds are running sums of positive numbers, so each lower one is below its upper one.
    // Both integrands separate, so the exact values are products over the axes.
    given({"sizes =: ''", std::string("boxes =: 0.1 * +/\\\"1 ] 1 + 7 | i. 2 3 , ") + ndim + " 2",
           "exact =: (*/\"1 -~/\"1 ^ boxes) ,\"0 */\"1 -~/\"1 -: *: boxes"});
    EXPECT_TRUE(near("exact %~ f cuba boxes", "2 3 2 $ 1", "1e_3"));
    // All six boxes share their calls: one call with a single point, and then one size for the
    // rule of this dimension.
    EXPECT_TRUE(holds(std::string("sizes -: 1 ") + points));
    EXPECT_TRUE(holds("(f int boxes) -: 1e_10 1e_5 f cuba boxes"));
  }
  // The second axis runs backwards from 3 to 0, so the area of 6 counts as negative.
  EXPECT_TRUE(near("1:\"1@|: cuba 0 2 ,: 3 0", ", _6", "1e_12"));
  given({"peak =: ^@(_100&*)@(+/)@:*:"});
  // The integral over the whole plane is pi % 100, and what lies outside this square is
  // negligible.
  EXPECT_TRUE(near("1e_9 0 peak cuba 2 2 $ _1 1", ", 0.01p1", "1e_9"));
}

TEST_F(Integrals, EachWorksInsideTheOther) {
  // overSquare y is y % 4 and overLine y is a third of y cubed. Integrated from 0 to 2 the first
  // gives 0.5; averaged over the unit square they give 1r8 and 1r12.
  given({"overSquare =: 3 : '{. y&*@(*/) cuba 2 2 $ 0 1'", "overLine =: 3 : '^&2 int 0 , y'"});
  EXPECT_TRUE(near("overSquare\"0 int 0 2", "0.5", "1e_9"));
  EXPECT_TRUE(near("overLine\"0@{. cuba 2 2 $ 0 1", ", 1r12", "1e_9"));
  EXPECT_TRUE(near("overSquare\"0@{. cuba 2 2 $ 0 1", ", 1r8", "1e_9"));
}

TEST_F(IntegralsInRuns, WorkInsideTheDerivative) {
  // Both integrals are half of S, so the equation is dSdT = -S, and S at T = 1 is 1 % e.
  ASSERT_THAT(simulate("T =: 0\nS =: 1\nT =: 1 <. T + 1\n"
                       "dSdT =: - (S&* int 0 1) + {. S&*@{. cuba 2 2 $ 0 1\n",
                       "-s"),
              Succeeds());
  EXPECT_NEAR(frames().back()[1], 0.367879, 0.005);
}

TEST_F(IntegralsInRuns, ShowProgressOnlyWhenAskedAndForSeveralResults) {
  // Seven backspaces take back a percentage such as 33.33% with its leading space, so that the
  // next one overwrites it.
  const std::string back = "\b\b\b\b\b\b\b";
  writeFile("m.ijs", "one =: */ cuba 2 2 $ 0 1\nthree =: */ cuba 3 2 2 $ 0 1\n");
  EXPECT_EQ(shell("durvo -v -i m.ijs").err,
            "Integrating:   0.00%" + back + " 33.33%" + back + " 66.67%" + back + "100.00%\n");
  EXPECT_THAT(shell("durvo -i m.ijs"), Succeeds());
}

}  // namespace
