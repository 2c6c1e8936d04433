/*
 * Drives a started simulator and prints its frames in order. simulate steps the model to its end,
 * while process works out one job's share of the frames, prints it and, in the last job, may go on
 * to wait for later frames. Each frame goes through printFrame, which flushes it, so that a reader
 * sees it at once and a failed write ends the program.
 */
#include "cli/modes.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "cli/console.h"

namespace {

constexpr std::chrono::milliseconds POLL_INTERVAL{5};

struct slice {
  int64_t first, end;
};

// The last job takes whatever the rounding leaves over.
slice jobSlice(int64_t frames, int job, int jobs) {
  const int64_t length = std::llround(static_cast<double>(frames) / jobs);
  const int64_t first = job * length;
  return {first, job == jobs - 1 ? frames : std::min(frames, first + length)};
}

void printFrame(durvo& simulator) {
  print(simulator.output() + '\n');
}

// False if the model ends before the slice does.
bool printSlice(durvo& simulator, slice frames) {
  if (frames.first >= frames.end) return true;
  if (!simulator.loadFrame(frames.first)) {
    fatal("This job begins at frame " + std::to_string(frames.first) + ", but the trajectory " +
          inQuotes(simulator.trajectoryName()) + " ends at frame " +
          std::to_string(simulator.frameCount() - 1) + ".");
  }
  printFrame(simulator);
  for (int64_t frame = frames.first + 1; frame < frames.end; ++frame) {
    if (!simulator.step()) return false;
    printFrame(simulator);
  }
  return true;
}

[[noreturn]] void follow(durvo& simulator, int64_t frame) {
  for (;; ++frame) {
    while (!simulator.loadFrame(frame)) std::this_thread::sleep_for(POLL_INTERVAL);
    printFrame(simulator);
  }
}

}  // namespace

void simulate(durvo& simulator, const options& given) {
  // A count of 1 means that just the initial frame exists and is still to be printed; a longer
  // trajectory is continued with new frames only.
  if (!given.simulateOnly && simulator.frameCount() == 1) printFrame(simulator);
  while (simulator.step()) {
    if (!given.simulateOnly) printFrame(simulator);
  }
}

void process(durvo& simulator, const options& given) {
  const int64_t frames = given.fn < 0 ? simulator.frameCount() : given.fn;
  const bool complete = printSlice(simulator, jobSlice(frames, given.nc, given.nj));
  // Following starts at the frame after the last slice, and not if the model ended early.
  if (complete && given.follow && given.nc == given.nj - 1) follow(simulator, frames);
}
