// Times whole runs of `durvo -s`, each from no trajectory, and holds them against their targets.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/fatal.h"

namespace {

namespace fs = std::filesystem;
using command = std::vector<std::string>;
using std::to_string;

// Odd, so that the middle of the sorted runs, index 10 of 21, is the median itself.
constexpr int REPEATS = 21;

struct model {
  std::string state, derivative;
  int frames;
  double interval;
};

// J works from right to left without precedence, so 10*(1{S)-0{S multiplies the difference by 10.
// The 1.5 makes the whole list floating-point, which the bare loop demands.
const model LORENZ{"S =: 1.0 1.5 1",
                   "dSdT =: (10*(1{S)-0{S),(((0{S)*28-2{S)-1{S),((0{S)*1{S)-(8%3)*2{S", 4000, 0.5};
// The squares modulo 1009 give an uneven but repeatable start between -0.1 and 0.1. The rotations
// by 1 and _1 along both axes fetch the four neighbours and wrap round at the edges.
const model ALLEN_CAHN{"S =: 0.1 * 1 o. 0.37 * 1009 | *: i. 256 256",
                       "dSdT =: (S - S*S*S) + (1|.S)+(_1|.S)+(1|.\"1 S)+(_1|.\"1 S)-4*S", 25, 2};

struct cost {
  double seconds, megabytes;
};

command bareLoop(const model& m) {
  return {BARE_LOOP, m.state, m.derivative, to_string(m.frames), to_string(m.interval)};
}

// The last sentence advances T and caps it with <., J's minimum: 4000 frames of 0.5 give "T =:
// 2000 <. T + 0.5". The temporary stream closes at the end of its statement, so the script is
// complete before it is run.
command simulation(const std::string& file, const model& m, const std::string& more = "") {
  std::ofstream(file) << "T =: 0\n"
                      << m.state << '\n'
                      << m.derivative << '\n'
                      << more << "T =: " << m.frames * m.interval << " <. T + " << m.interval
                      << '\n';
  return {DURVO, "-s", file};
}

// Sentences that read S and that only the output needs.
std::string outputSentences(int count) {
  std::string text = "o0 =: 0\n";
  for (int i = 1; i <= count; ++i)
    text += 'o' + to_string(i) + " =: S + o" + to_string(i - 1) + '\n';
  return text + "OUT =: \": o" + to_string(count) + '\n';
}

// Each sentence needs the one before it: length 3 gives c0, c1 and c2, and S =: c2. With 0 frames
// the cap on T is 0, so T stays put and the cost is that of the sentences, not of integration.
model chain(int length) {
  std::string text = "c0 =: 0\n";
  for (int i = 1; i < length; ++i)
    text += 'c' + to_string(i) + " =: 1 + c" + to_string(i - 1) + '\n';
  return {text + "S =: c" + to_string(length - 1), "dSdT =: 0", 0, 1};
}

// The transform of 8 reals has 5 coefficients. The factors are i times 0 1 2 3 0, divided by 8
// because FFTW does not normalise, so the round trip yields a derivative of S.
model withNatives(int frames) {
  return {"S =: 1 o. i. 8",
          "dSdT =: (8 fftc2r 0j0.125 * 0 1 2 3 0 * fftr2c S) + (2 o. T) * {. {. cuba 2 2 $ 0 1",
          frames, 0.5};
}

// Removes the trajectories in the current directory first, so main must have moved to its own
// directory before this is called.
cost measure(command words) {
  for (const auto& entry : fs::directory_iterator(".")) {
    if (entry.path().extension() == ".trj") fs::remove(entry);
  }
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  // execv returns only on failure, and its -1 becomes a nonzero exit status that the parent
  // reports.
  if (pid == 0) _exit(execv(argv[0], argv.data()));
  int status = -1;
  rusage usage{};
  // wait4 gives the usage of this one child, so peaks of earlier runs do not leak in. Linux counts
  // ru_maxrss in kilobytes.
  wait4(pid, &status, 0, &usage);
  if (status != 0) fatal(words[0] + " failed.");
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  return {elapsed.count(), usage.ru_maxrss / 1024.0};
}

// Sorts its own copy once for each part, so the two medians may come from different runs.
cost median(std::vector<cost> runs) {
  const auto middle = [&](double cost::*part) {
    std::ranges::sort(runs, {}, part);
    return runs[runs.size() / 2].*part;
  };
  return {middle(&cost::seconds), middle(&cost::megabytes)};
}

// The two take turns, so that a busy moment of the machine hits both.
std::pair<cost, cost> compare(const command& subject, const command& reference) {
  std::vector<cost> subjectRuns, referenceRuns;
  for (int i = 0; i < REPEATS; ++i) {
    subjectRuns.push_back(measure(subject));
    referenceRuns.push_back(measure(reference));
  }
  return {median(subjectRuns), median(referenceRuns)};
}

void report(const char* work, double value, double limit) {
  std::printf("%-62s %6.2f  (at most %g: %s)\n", work, value, limit,
              value <= limit ? "met" : "MISSED");
  std::fflush(stdout);
}

cost reportRatio(const char* work, const command& subject, const command& reference, double limit) {
  const auto [mine, theirs] = compare(subject, reference);
  char line[100];
  std::snprintf(line, sizeof line, "%-43s %.3f s / %.3f s", work, mine.seconds, theirs.seconds);
  report(line, mine.seconds / theirs.seconds, limit);
  return mine;
}

}  // namespace

int main() {
  // mkdtemp fills in the X's in place. As the working directory changes next, DURVO and BARE_LOOP
  // must be paths that still hold from there.
  std::string directory = fs::temp_directory_path() / "durvo-bench.XXXXXX";
  if (!mkdtemp(directory.data())) fatal("Cannot make a working directory.");
  fs::current_path(directory);
  std::printf("Medians of %d runs\n", REPEATS);

  const command lorenz = simulation("lorenz", LORENZ);
  reportRatio("Lorenz / bare loop", lorenz, bareLoop(LORENZ), 1.25);
  const cost grid = reportRatio("Allen-Cahn / bare loop", simulation("grid", ALLEN_CAHN),
                                bareLoop(ALLEN_CAHN), 1.25);
  report("Allen-Cahn, peak memory in MB", grid.megabytes, 48);
  reportRatio("Lorenz with 2000 output sentences / Lorenz",
              simulation("wide", LORENZ, outputSentences(2000)), lorenz, 1.1);
  // Ten times the sentences may take up to 15 times as long; quadratic growth would come to about
  // 100 and miss the limit.
  reportRatio("chain of 20,000 sentences / of 2000", simulation("long", chain(20'000)),
              simulation("short", chain(2000)), 15);

  // Both runs load the same sentences and differ in their frames, 2000 against 200, so the
  // difference in peak memory shows what piles up per frame: 1 MB over 1800 frames is under 600
  // bytes each.
  const auto [longer, shorter] =
      compare(simulation("long", withNatives(2000)), simulation("short", withNatives(200)));
  report("natives in dSdT, MB more in a run ten times as long",
         longer.megabytes - shorter.megabytes, 1);
  fs::remove_all(directory);
}
