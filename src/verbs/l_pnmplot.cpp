// rasterplot, which draws a field as a raster, and pnmplot, which writes a raster as a plain PNM
// picture. In both, the first axis runs across the picture and the second down it.

#include <cmath>
#include <cstdio>

#include "verbs/library.h"
#include "verbs/raster.h"
#include "verbs/verbose.h"

namespace {

constexpr int DEFAULT_MAXVAL = 255;

// Asked before each cast to int32_t, which is undefined for a double out of range. NaN fails both
// comparisons, so it is refused as well.
bool fitsInt32(double whole) {
  return whole >= INT32_MIN && whole <= INT32_MAX;
}

bool isRasterSize(const jarray& x) {
  const auto isExtent = [](double n) { return n >= 0 && n == std::floor(n) && fitsInt32(n); };
  return x.isReal() && x.rank() == 1 && x.size() == 2 && isExtent(x.get<double>(0)) &&
         isExtent(x.get<double>(1));
}

// A table of single values, or of so many components.
bool isRealGrid(const jarray& y, int components) {
  return y.isReal() && (y.rank() == 2 || (y.rank() == 3 && y.extent(2) == components));
}

void showPercentage(int percentage) {
  // Four backspaces cover the number and its percent sign. Only 100 ends the line.
  if (verbose) std::fprintf(stderr, "\b\b\b\b%3d%%%s", percentage, percentage == 100 ? "\n" : "");
}

void drawWithProgress(const jarray& vectors, const raster& picture) {
  const auto component = [&](size_t c) {
    const std::span<const double> atoms = vectors.atoms<double>();
    // The two components alternate, so each field takes every second atom, starting from atom c.
    // Without vectors there is no atom 1 to start from, and min() keeps the offset within the
    // span.
    return field{atoms.subspan(std::min(c, atoms.size())), vectors.extent(0), vectors.extent(1), 2};
  };
  // The last four blanks are there for the first backspaces to cover.
  if (verbose) std::fputs("Drawing vector field:     ", stderr);
  drawVectorField(component(0), component(1), picture, showPercentage);
  showPercentage(100);
}

// False if a sample cannot be written.
bool appendSamples(const jarray& picture, int32_t maxval, std::string& text) {
  const bool colour = picture.rank() == 3;
  const int width = picture.extent(0), channels = colour ? 3 : 1;
  // n counts samples in the order of the file, along each row of the picture, while the array's
  // own order runs down its columns. With width 4 and colour, n = 17 is pixel 5: row 1, column 1,
  // channel 2. A width of 0 leaves no samples, so nothing is divided by it.
  for (int n = 0; n < picture.size(); ++n) {
    const int row = n / channels / width, column = n / channels % width;
    const double value = colour ? picture.at(column, row, n % channels) : picture.at(column, row);
    // Halves round away from zero: 0.5 with a maximum of 255 gives 127.5, written as 128.
    const double sample = std::round(value * maxval);
    if (!fitsInt32(sample)) return false;
    text += std::to_string(static_cast<int32_t>(sample)) + ' ';
  }
  return true;
}

}  // namespace

jarray rasterplotDyad(jarray x, jarray y) {
  jengine* engine = y.getEngine();
  if (!isRasterSize(x)) {
    return engine->refuse("x must be the size of the raster, two whole numbers from 0 to _1+2^31");
  }
  if (!isRealGrid(y, 2)) {
    return refuseValue(y, "y must be a real table, or an array of rank 3 with a last extent of 2");
  }
  const jarray values = y.convert(jarray::T_FLOAT);
  jarray result(engine, jarray::T_FLOAT, {x.get<int64_t>(0), x.get<int64_t>(1)});
  if (!values || !result) return {};
  // An empty y is fine for an empty raster, which has nothing to fill.
  if (y.size() == 0 && result.size() > 0) return refuseValue(y, "y must hold values to draw");

  // A view of the result's own atoms, so drawing into it fills the result.
  const raster picture{result.atoms<double>(), result.extent(0), result.extent(1)};
  if (y.rank() == 2) {
    resample({values.atoms<double>(), y.extent(0), y.extent(1)}, picture);
  } else {
    drawWithProgress(values, picture);
  }
  return result;
}

jarray pnmplotMonad(jarray y) {
  return pnmplotDyad(jarray::scalar(y.getEngine(), jarray::T_FLOAT, DEFAULT_MAXVAL), y);
}

jarray pnmplotDyad(jarray x, jarray y) {
  jengine* engine = y.getEngine();
  // The fraction is cut off before the test, so 2147483647.5 still fits.
  if (!x.isReal() || x.size() != 1 || !fitsInt32(std::trunc(x.get<double>(0)))) {
    return engine->refuse("x must be the maximum value, one real number that fits 32 bits");
  }
  if (!isRealGrid(y, 3)) {
    return refuseValue(y, "y must be a real table, or an array of rank 3 with a last extent of 3");
  }
  const jarray picture = y.convert(jarray::T_FLOAT);
  if (!picture) return picture;

  const auto maxval = x.get<int32_t>(0);
  // P2 is the plain format for grey values, P3 the one for colours.
  std::string text = y.rank() == 2 ? "P2\n" : "P3\n";
  // The width comes first in a PNM header, and here it is the first extent.
  text += std::to_string(y.extent(0)) + ' ' + std::to_string(y.extent(1)) + '\n';
  text += std::to_string(maxval) + '\n';
  if (!appendSamples(picture, maxval, text)) {
    return engine->refuse("y must be numbers that fit 32 bits when scaled by the maximum value");
  }
  return jarray(engine, text + '\n');
}
