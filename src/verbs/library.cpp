/*
 * Binds the names that scripts use to native functions or to J source built into the program, and
 * gives the natives one common way to refuse a value.
 */
#include "verbs/library.h"

namespace {

// The build wraps each .ijs file in a string literal.
constexpr std::string_view VADAPT =
#include "vadapt.ijs.inc"
    ;
constexpr std::string_view QUADVAV =
#include "quadvav.ijs.inc"
    ;
constexpr std::string_view INT =
#include "int.ijs.inc"
    ;

}  // namespace

// A nullptr marks the form that a word lacks: fftr2c has no dyad, and fftc2r and rasterplot have
// no monad.
void defineLibrary(jengine& engine) {
  engine.defineVerb("fft", fftMonad, fftDyad);
  engine.defineVerb("fftr2c", fftr2cMonad, nullptr);
  engine.defineVerb("fftc2r", nullptr, fftc2rDyad);
  engine.defineAdverb("cuba", cubaMonad, cubaDyad);
  engine.defineExplicit("vadapt", jengine::CONJUNCTION, VADAPT);
  engine.defineExplicit("quadvav", jengine::ADVERB, QUADVAV);
  engine.defineExplicit("int", jengine::ADVERB, INT);
  engine.defineAdverb("memo", memoMonad, memoDyad);
  engine.defineVerb("gnuplot", gnuplotMonad, gnuplotDyad);
  engine.defineVerb("rasterplot", nullptr, rasterplotDyad);
  engine.defineVerb("pnmplot", pnmplotMonad, pnmplotDyad);
  engine.defineVerb("loadtrj", loadtrjMonad, loadtrjDyad);
}

// Returns what refuse() gives, so a native can refuse and return in one statement.
jarray refuseValue(const jarray& value, const std::string& expected) {
  return value.getEngine()->refuse(expected + ", not " + value.describe());
}
