// gnuplot: the commands that plot a sliding window of each curve's latest values.

#include <deque>
#include <sstream>

#include "verbs/library.h"

namespace {

constexpr int DEFAULT_WINDOW = 50;

// One process writes to one gnuplot, so these are the process's.
std::vector<std::deque<double>> streams;
bool plotted = false;

// At most one value leaves a window in a call; a negative length is no limit.
void slideWindows(const jarray& values, int32_t length) {
  for (int i = 0; i < values.size(); ++i) {
    streams[i].push_back(values.get<double>(i));
    if (length >= 0 && std::ssize(streams[i]) > length) streams[i].pop_front();
  }
}

// Never replot, which gnuplot answers by redrawing the inline data that it already has.
std::string commands() {
  std::ostringstream text;
  text << "plot ";
  for (size_t i = 0; i < streams.size(); ++i) text << (i > 0 ? ", '-'" : "'-'");
  text << '\n';
  for (const std::deque<double>& curve : streams) {
    for (double value : curve) text << value << '\n';
    text << "\ne\n";
  }
  return text.str();
}

}  // namespace

jarray gnuplotMonad(jarray y) {
  return gnuplotDyad(jarray::scalar(y.getEngine(), jarray::T_INT, DEFAULT_WINDOW), y);
}

jarray gnuplotDyad(jarray x, jarray y) {
  if (!x.readsAsInteger() || x.rank() != 0) {
    return refuseValue(x, "x must be a single integer, the length of the window");
  }
  if (!y.readsAsDouble()) return refuseValue(y, "y must be real numbers, one for each curve");
  if (plotted && y.size() != std::ssize(streams)) {
    return refuseValue(
        y, "y must hold as many values as in the first call, " + std::to_string(streams.size()));
  }
  streams.resize(y.size());
  slideWindows(y, x.get<int32_t>(0));
  plotted = true;
  return jarray(y.getEngine(), commands());
}
