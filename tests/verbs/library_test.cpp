/*
 * Checks how the library words respond to arguments that they can't use. One test pairs chosen
 * sentences with the word and the reason that the error must give. The other tries many
 * combinations of type and shape on twelve phrases and accepts a result or an error that names the
 * word, so that a crash or an anonymous error shows up.
 */
#include "harness/programs.h"
#include "harness/words.h"

namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::StartsWith;
using Library = Words;

TEST_F(Library, RefusalsNameTheWordAndTheReason) {
  struct row {
    std::string sentence, word, reason;
  };
  // The unit square, which is sound as an argument, so that a refusal below comes from something
  // else in the sentence.
  given({"box =: 2 2 $ 0 1"});
  // Some rows sit just past a limit. Six real items need 1 + 3 complex ones, so 1 2 3 is too short
  // for 6 fftc2r. 65536 by 65536 pixels are 2 ^ 32, which is 0 when kept in 32 bits. The operand
  // {."1 returns one number for each of the 2 axes, where cuba wants one for each of the 65
  // points.
  const row cases[] = {{"_1 fft 1 2", "fft", "0 (forward) or 1"},
                       {"'' fft 1 2", "fft", "0 (forward) or 1"},
                       {"fft i. 2 0", "fft", "no empty axis, not a table of 2 by 0 integers"},
                       {"fftr2c 1", "fftr2c", "rank 1 or more"},
                       {"fftr2c 1 0j1", "fftr2c", "real numbers"},
                       {"6 fftc2r 1 2 3", "fftc2r", "of the shape x"},
                       {"0 fftc2r , 1", "fftc2r", "1 or more"},
                       {"4.5 fftc2r 1 2 3", "fftc2r", "integers"},
                       {"1 */ cuba box", "cuba", "two real numbers"},
                       {"_. 1 */ cuba box", "cuba", "not _."},
                       {"*/ cuba 1 2 $ 0 1", "cuba", "2 to 23 rows"},
                       {"*/ cuba 40 2 $ 0 1", "cuba", "2 to 23 rows"},
                       {"*/ cuba 2 2 $ 0 _", "cuba", "finite"},
                       {"1: cuba box", "cuba", "for one point"},
                       {"(2000 # {.)@,: cuba box", "cuba", "for one point"},
                       {"{.\"1 cuba box", "cuba", "a table of 2 by 65"},
                       {"%@(-/) cuba box", "cuba", "finite numbers"},
                       {"(, 1)&+@{. cuba box", "cuba", "the operand failed with length error"},
                       {"0 0 ?@(0 * {.) cuba box", "cuba", "box 0 missed the tolerances"},
                       {"(] vadapt ]) 0 1", "vadapt", "x must be given"},
                       {"1 1 (] vadapt ]) , 0", "vadapt", "two or more"},
                       {"1 2 3 ] quadvav 1 1", "quadvav", "two real numbers"},
                       {"] quadvav 0 _.", "quadvav", "not _."},
                       {"+/ quadvav 0 1", "quadvav", "one for each abscissa"},
                       {"] quadvav 1 1.00000000001", "quadvav", "far enough apart"},
                       {"1 2&+ int 0 1", "int", "length error"},
                       {"] int 'ab'", "int", "numbers"},
                       {"] int 3", "int", "boxes"},
                       {"'a'&+ memo 1", "memo", "the operand failed with domain error"},
                       {"2.5 gnuplot 1", "gnuplot", "a single integer"},
                       {"2.5 2 rasterplot box", "rasterplot", "whole numbers"},
                       {"65536 65536 rasterplot box", "rasterplot", "larger than"},
                       {"2 2 rasterplot i. 2 2 3", "rasterplot", "last extent of 2"},
                       {"2 2 rasterplot i. 0 2", "rasterplot", "values to draw"},
                       {"1e10 pnmplot box", "pnmplot", "32 bits"},
                       {"pnmplot 1e7 * box", "pnmplot", "32 bits"},
                       {"pnmplot 1 1 $ _.", "pnmplot", "32 bits"},
                       {"pnmplot 2 2 $ 'a'", "pnmplot", "a real table"},
                       {"loadtrj 5", "loadtrj", "the name of a trajectory"}};
  for (const row& c : cases) {
    // The bar and the colon pin the word to the start of the message, so an error raised under
    // another name does not pass.
    EXPECT_THAT(errorOf(c.sentence), AllOf(StartsWith('|' + c.word + ": "), HasSubstr(c.reason)));
  }
}

TEST_F(Library, AnyArgumentGivesAResultOrAnErrorThatNamesTheWord) {
  // The fill 'a' thereby names a readable trajectory, and loadtrj gets a case that can succeed.
  writeFile("a", trajectoryBytes(2, {{0, 1, 2}}));
  // Eleven fills, from booleans to symbols and with infinity and _. among them, are combined with
  // eleven shapes, four of them empty. That gives 121 boxed samples.
  given(
      {"fills =: 1 ; 'a' ; 2 _3 ; 0.5 _ _. ; 0j1 ; (<<1) ; 2x ; 1r2 ; (u: 'a') ; (<. 2 ^ 62) ; s: "
       "<'a'",
       "shapes =: '' ; 0 ; 1 ; 2 ; 0 2 ; 2 0 ; 2 2 ; 2 2 2 ; 2 2 3 ; 0 2 2 ; 1 2 1 2",
       "samples =: , shapes $&.>/ fills"});
  const int count = value("1 + # samples").get<int>(0);  // no box holds a sparse array
  // Number 0 is the sparse array, so sample i is item i - 1 of the boxes.
  const auto sample = [](int i) {
    return i == 0 ? " ($. 1 2) " : " ((<: " + std::to_string(i) + ") {:: samples) ";
  };
  const auto attempt = [&](const std::string& word, const std::string& sentence) {
    // A sentence that yields a value passes whatever the value is; the results themselves are the
    // business of other tests.
    if (value(sentence)) return;
    ASSERT_THAT(linesOf(output.str()).at(0), HasSubstr(word)) << sentence;
  };

  for (std::string verb : {"fft", "fftr2c", "fftc2r", "{. cuba", "* vadapt ]", "] quadvav",
                           "{. int", "] memo", "gnuplot", "rasterplot", "pnmplot", "loadtrj"}) {
    // Splits the phrase into words and drops the helpers, so that "* vadapt ]" leaves vadapt, the
    // name to look for in the error.
    const std::string word = text("> {. (;: '" + verb + "') -. ;: '{. * ]'");
    for (int y = 0; y < count; ++y) {
      attempt(word, "(" + verb + ")" + sample(y));
      // With the sparse array there are 122 arguments, so each phrase is tried 122 times with one
      // argument and 122 * 122 = 14884 times with two.
      for (int x = 0; x < count; ++x) attempt(word, sample(x) + "(" + verb + ")" + sample(y));
    }
  }
}

}  // namespace
