// Drawing a field that is sampled on a grid onto a raster of another size.
//
// Pixel (i, j) of an Lx by Ly raster sits at the point (i, j), and the span from 0 to Lx, not to
// Lx - 1, covers the field's first axis.
#pragma once

#include <functional>
#include <span>

// A table of doubles in row-major order. With a stride of 2 it is one component of a vector field.
template <class Value>
struct grid {
  std::span<Value> values;
  int nx, ny;
  int stride = 1;

  Value& at(int i, int j) const { return values[(static_cast<size_t>(i) * ny + j) * stride]; }
};

using field = grid<const double>;
using raster = grid<double>;

// The field at a point of the raster; outside it, at the nearest point of its edge.
double sampleBilinear(double Lx, double Ly, double px, double py, const field& V);

void resample(const field& V, const raster& picture);

// Line integral convolution: smooths noise along the streamlines of (Vx, Vy), giving values from 0
// to 1, the same on every machine. `progress` is told each new whole percentage below 100.
void drawVectorField(const field& Vx, const field& Vy, const raster& picture,
                     const std::function<void(int)>& progress);
