/*
 * Checks the text, pictures and numbers that gnuplot, pnmplot and rasterplot yield. PlotsInRuns
 * evaluates expressions as the OUT of a model run and partly pipes the result to external plotting
 * and netpbm tools, while the Plots tests evaluate sentences directly. Expected values are exact
 * except where resampling or noise calls for a tolerance.
 */
#include <set>

#include "harness/programs.h"
#include "harness/words.h"

namespace {

using testing::HasSubstr;
using Plots = Words;

class PlotsInRuns : public Programs {
 protected:
  // gnuplot's windows belong to the process, so each use gets one of its own.
  outcome printed(const std::string& expression) {
    return simulate("T =: 0\nS =: 0\ndSdT =: 0\nOUT =: " + expression + '\n');
  }
};

TEST_F(PlotsInRuns, GnuplotSlidesAWindowOverEachCurve) {
  // The 53 counts newlines in the last of 60 plots: one after the plot command, 50 points, one
  // blank line and one after e, so the default window holds 50 points. Going from _1 to 1 drops a
  // single point, not three.
  const std::pair<std::string, std::string> cases[] = {
      {"; <@gnuplot\"1 ] 1 0.5 ,: 1e6 123456789",
       "plot '-', '-'\n1\n\ne\n0.5\n\ne\nplot '-', '-'\n1\n1e+06\n\ne\n0.5\n1.23457e+08\n\ne\n"},
      {"> {: 2 <@gnuplot\"0 ] 1 2 3", "plot '-'\n2\n3\n\ne\n"},
      {"> {: _1 _1 _1 1 <@gnuplot\"0 ] 1 2 3 4", "plot '-'\n2\n3\n4\n\ne\n"},
      {"\": +/ (10 { a.) = > {: <@gnuplot\"0 i. 60", "53"},
      {"0 gnuplot 5", "plot '-'\n\ne\n"},
      {"; <@gnuplot\"1 i. 2 0", "plot \nplot \n"},
      // The two refused calls leave no trace.
      {"; <@(gnuplot :: (''\"_))@> 0j1 2 ; 1 ; 2 3 ; 255 { a.",
       "plot '-'\n1\n\ne\nplot '-'\n1\n-1\n\ne\n"}};
  for (const auto& [expression, text] : cases)
    EXPECT_THAT(printed(expression), Prints(text + '\n'));
}

TEST_F(PlotsInRuns, GnuplotDrawsEveryFrameAnew) {
  writeFile("m.ijs", "T =: 0\nS =: 1 2\ndSdT =: - S % 5\nOUT =: gnuplot S\nT =: 9 <. T + 0.5\n");
  // Not in characters, where the border can hide the newest point.
  const outcome run = shell("durvo m.ijs | GNUTERM=svg gnuplot");
  EXPECT_EQ(run.code, 0) << run;
  std::set<std::string> pictures;
  for (size_t at = 0, end; (end = run.out.find("</svg>", at)) != std::string::npos; at = end + 1) {
    const size_t start = run.out.find("<svg", at);
    pictures.insert(run.out.substr(start, end - start));
  }
  // T takes the values 0, 0.5, ..., 9, which is 19 frames; the set merges equal pictures, so a
  // repeated frame would lower the count.
  EXPECT_EQ(pictures.size(), 19u);
}

TEST_F(PlotsInRuns, NetpbmReadsThePictures) {
  // The shell commands below rerun the m.ijs this call leaves behind, so each pair must stay in
  // order.
  ASSERT_THAT(printed("pnmplot 11 %~ i. 4 3"), Succeeds());
  EXPECT_THAT(shell("durvo m.ijs | pamsumm -max -brief"), Prints("255\n"));
  ASSERT_THAT(printed("1000 pnmplot 4 2 3 $ 1 0 0.5"), Succeeds());
  EXPECT_THAT(shell("durvo m.ijs | pamtopnm | pamfile").out,
              HasSubstr("PPM raw, 4 by 2  maxval 1000"));
}

TEST_F(PlotsInRuns, VectorFieldsShowProgress) {
  writeFile(
      "m.ijs",
      "a =: 2 2 rasterplot 2 2 2 $ 1\nb =: 0 5 rasterplot 0 0 2 $ 1\nc =: 9 9 rasterplot i. 2 2\n");
  // Four blanks end the label because every update first backspaces over four characters. The 2 by
  // 2 picture advances by 25% per pixel, the empty one jumps to 100%, and the scalar field reports
  // nothing.
  const std::string label = "Drawing vector field:     ", end = "\b\b\b\b100%\n";
  EXPECT_EQ(shell("durvo -v -i m.ijs").err,
            label + "\b\b\b\b 25%\b\b\b\b 50%\b\b\b\b 75%" + end + label + end);
  EXPECT_THAT(shell("durvo -i m.ijs"), Succeeds());
}

TEST_F(Plots, PnmText) {
  // The first axis runs across the picture. The maximum 255.9 is cut to 255 before scaling, as 1.5
  // gives 383 and not 384, and values outside 0 to 1 aren't clamped.
  const std::pair<std::string, std::string> cases[] = {
      {"pnmplot 2 1 $ 0 1", "P2\n2 1\n255\n0 255 \n"},
      {"255.9 pnmplot 2 2 $ 0.5 _0.5 1.5 0.25", "P2\n2 2\n255\n128 383 -128 64 \n"},
      {"(, 1) pnmplot i. 2 2 3", "P3\n2 2\n1\n0 1 2 6 7 8 3 4 5 9 10 11 \n"},
      {"70000 pnmplot i. 0 3", "P2\n0 3\n70000\n\n"}};
  for (const auto& [expression, picture] : cases) EXPECT_EQ(text(expression), picture);
}

TEST_F(Plots, ScalarFieldsAreResampledBilinearly) {
  // Sample i of m reads position i * (n - 1) / m, so 0 10 40 is read at 0, 2/3 and 4/3, and the
  // last item is never reached.
  EXPECT_TRUE(near("3 4 rasterplot 0 10 40 */ 1 2", "0 20r3 20 */ 1 1.25 1.5 1.75", "1e_12"));
  EXPECT_TRUE(holds("(2 3 $ 7) -: 2 3 rasterplot 1 1 $ 7"));
  EXPECT_TRUE(holds("0 5 -: $ 0 5 rasterplot i. 2 2"));
}

TEST_F(Plots, NoiseIsSmoothedAlongTheFieldOnly) {
  given({"draw =: 40 30 rasterplot 40 30 2&$", "noise =: draw 0 0",
         "roughness =: (+/ % #)@,@:|@(}. - }:)", "grain =: roughness % roughness@|:"});
  // Independent uniform values differ by 1/3 on average, so a zero field must leave the noise
  // unsmoothed. Grain is below 1 when smoothing follows the first axis.
  for (std::string claim : {
           "(0 <: <./ , noise) *. (1 >: >./ , noise) *. 0.03 > | 1r3 - roughness noise",
           "(0.5 > grain draw 1 0) *. (2 < grain draw 0 _1)",
           "(draw 1 0) -:!.0 draw 1 0",
           // A streamline that is lost adds nothing.
           "(noise -: draw _. 1) *. (noise -: draw _ __) *. noise -: draw 1e300 0",
       }) {
    EXPECT_TRUE(holds(claim));
  }
}

}  // namespace
