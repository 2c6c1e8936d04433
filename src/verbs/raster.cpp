/*
 * Turns sampled fields into pictures. Both drawing functions rest on the same bilinear sampling,
 * in which raster coordinates are scaled onto the field's grid lines and clamped at its edges. The
 * flow picture starts as noise; its pixels are then visited in a shuffled order, and each is
 * replaced by the mean of the pixels met along the streamline through it. This happens in place,
 * so later pixels average values that are already smoothed, and the visiting order is part of the
 * result.
 */
#include "verbs/raster.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <utility>
#include <vector>

namespace {

constexpr double STEP_IN_CELLS = 0.3;
constexpr double STAGNANT = 0.00001;
constexpr int PIXELS_PER_DIRECTION = 10;
// Ends the walk where the flow circles inside one pixel without ever stagnating.
constexpr int MAX_STEPS_IN_A_PIXEL = 1000;

// Numbers from 0 to 32767. The standard fixes this engine's sequence, unlike that of rand().
class noiseSource {
 public:
  static constexpr double MAX = 32767;
  // The engine gives 1 to 2147483646, so dropping 16 bits leaves 0 to 32767.
  int next() { return static_cast<int>(engine() >> 16); }

 private:
  std::minstd_rand engine{1};
};

struct point {
  double x, y;

  bool operator==(const point&) const = default;
  point pixel() const { return {std::round(x), std::round(y)}; }
};

// The count starts at 1 because the sum starts with the value of the seed pixel.
struct average {
  double sum;
  int count = 1;
};

class streamlines {
 public:
  streamlines(const field& Vx, const field& Vy, const raster& picture)
      : Vx(Vx), Vy(Vy), picture(picture) {}

  // Adds the pixels that lie downstream of the seed, or upstream for a negative step.
  void accumulate(point seed, double h, average& total) const {
    point p = seed;
    for (int taken = 0; taken < PIXELS_PER_DIRECTION; ++taken) {
      // Here seed becomes the pixel last visited, while p keeps its exact position between calls,
      // so rounding does not bend the streamline.
      seed = nextPixel(p, seed, h);
      // Written as a negation so that NaN, which fails every comparison, also ends the walk before
      // the casts below.
      if (!(seed.x >= 0 && seed.x < picture.nx && seed.y >= 0 && seed.y < picture.ny)) return;
      total.sum += picture.at(static_cast<int>(seed.x), static_cast<int>(seed.y));
      ++total.count;
    }
  }

 private:
  point velocity(point p) const {
    return {sampleBilinear(picture.nx, picture.ny, p.x, p.y, Vx),
            sampleBilinear(picture.nx, picture.ny, p.x, p.y, Vy)};
  }

  // Moves p on until it leaves the current pixel. Where the flow stagnates, that pixel is the next
  // one again; a point that is not finite gives a pixel outside every raster.
  point nextPixel(point& p, point current, double h) const {
    for (int steps = 0; steps < MAX_STEPS_IN_A_PIXEL && (steps == 0 || p.pixel() == current);
         ++steps) {
      const point k1 = velocity(p);
      p = rungeKuttaStep(p, k1, h);
      const bool stagnant = std::abs(k1.x) < STAGNANT && std::abs(k1.y) < STAGNANT;
      // The velocity at a NaN point is sampled at coordinate 0 and may look stagnant, hence the
      // test for finite coordinates.
      if (stagnant && std::isfinite(p.x) && std::isfinite(p.y)) return current;
    }
    return p.pixel();
  }

  // Classic fourth-order Runge-Kutta. The caller passes k1 because it also needs it to detect
  // stagnation.
  point rungeKuttaStep(point p, point k1, double h) const {
    const point k2 = velocity({p.x + k1.x * h / 2, p.y + k1.y * h / 2});
    const point k3 = velocity({p.x + k2.x * h / 2, p.y + k2.y * h / 2});
    const point k4 = velocity({p.x + k3.x * h, p.y + k3.y * h});
    return {p.x + (k1.x + 2 * k2.x + 2 * k3.x + k4.x) / 6 * h,
            p.y + (k1.y + 2 * k2.y + 2 * k3.y + k4.y) / 6 * h};
  }

  const field &Vx, &Vy;
  const raster& picture;
};

// The two grid lines around a coordinate of the raster.
struct bracket {
  bracket(double p, double length, int lines)
      : position((p > 0 ? std::min(p, length) : 0) / length * (lines - 1)),
        below(static_cast<int>(position)),
        above(position > below ? below + 1 : below) {}

  // On a grid line both weights would be 0.
  double blend(double a, double b) const {
    return below == above ? a : a * (above - position) + b * (position - below);
  }

  // The declaration order matters: below is initialised from position, and above from both.
  double position;
  int below, above;
};

}  // namespace

double sampleBilinear(double Lx, double Ly, double px, double py, const field& V) {
  const bracket x(px, Lx, V.nx), y(py, Ly, V.ny);
  return y.blend(x.blend(V.at(x.below, y.below), V.at(x.above, y.below)),
                 x.blend(V.at(x.below, y.above), V.at(x.above, y.above)));
}

void resample(const field& V, const raster& picture) {
  for (int pixel = 0; pixel < std::ssize(picture.values); ++pixel) {
    // Row-major order: with ny = 4, pixel 6 is (1, 2).
    const int i = pixel / picture.ny, j = pixel % picture.ny;
    picture.at(i, j) = sampleBilinear(picture.nx, picture.ny, i, j, V);
  }
}

void drawVectorField(const field& Vx, const field& Vy, const raster& picture,
                     const std::function<void(int)>& progress) {
  const int n = static_cast<int>(picture.values.size());
  noiseSource noise;
  std::vector<int> order(n);
  std::iota(order.begin(), order.end(), 0);
  for (int& pixel : order) std::swap(pixel, order[noise.next() % n]);
  for (double& value : picture.values) value = noise.next() / noiseSource::MAX;

  const streamlines flow(Vx, Vy, picture);
  int percentage = 0;
  for (int k = 0; k < n; ++k) {
    const int ix = order[k] % picture.nx, iy = order[k] / picture.nx;
    const point seed{static_cast<double>(ix), static_cast<double>(iy)};
    average total{picture.at(ix, iy)};
    flow.accumulate(seed, Vx.nx * STEP_IN_CELLS / picture.nx, total);
    flow.accumulate(seed, Vx.ny * -STEP_IN_CELLS / picture.ny, total);
    picture.at(ix, iy) = total.sum / total.count;

    // The product is a double, so it cannot overflow an int. Four pixels report 25, 50 and 75; the
    // initial 0 is not reported.
    const int now = static_cast<int>(k * 100.0 / n);
    if (std::exchange(percentage, now) != now) progress(now);
  }
}
