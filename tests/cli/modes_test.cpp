/*
 * Runs durvo in its simulating, processing and following modes on a script whose frame number is
 * its output. Printed text therefore shows exactly which frames a command handled, and in which
 * order. The tests first simulate a trajectory, then compare what later commands print from it
 * with the expected range of numbers.
 */
#include <list>

#include "harness/programs.h"

namespace {

using Modes = Programs;

// Frame k prints k.
std::string counterTo(int last, const std::string& delay = "0") {
  // T stops at the given last value, so 9 yields the ten frames 0 to 9. J evaluates from right to
  // left, so SLOW waits before it gives OUT.
  return "T =: 0\nS =: 0\ndSdT =: 1\nOUT =: \": T\nSLOW =: OUT [ 6!:3 ] " + delay +
         "\nT =: " + std::to_string(last) + " <. T + 1\n";
}

std::string numbers(int first, int end) {
  std::string text;
  for (int k = first; k < end; ++k) text += std::to_string(k) + '\n';
  return text;
}

TEST_F(Modes, JobsTogetherPrintEveryFrameOnce) {
  for (int count = 1; count <= 12; ++count) {
    ASSERT_THAT(simulate(counterTo(count - 1), "-s"), Prints(""));
    for (int jobs = 1; jobs <= 8; ++jobs) {
      // A list never moves its elements, so the jobs stay where they were built while others are
      // added.
      std::list<job> array;
      for (int c = 0; c < jobs; ++c) {
        array.emplace_back("durvo -p -j " + std::to_string(jobs) + " -c " + std::to_string(c) +
                           " m.ijs");
      }
      std::string joined;
      // Joining in job order makes the result independent of which job finishes first. With more
      // jobs than frames some parts are empty.
      for (job& one : array) {
        const outcome part = one.wait();
        EXPECT_THAT(part, Succeeds());
        joined += part.out;
      }
      EXPECT_EQ(joined, numbers(0, count)) << jobs << " jobs";
    }
  }
}

TEST_F(Modes, ProcessingSimulatesOnlyUpToItsLimit) {
  EXPECT_THAT(simulate(counterTo(9), "-p -n 0"), Prints(""));
  EXPECT_THAT(shell("durvo -p m.ijs"), Prints("0\n"));
  EXPECT_THAT(shell("durvo -p -n 3 m.ijs"), Prints(numbers(0, 3)));
  EXPECT_EQ(frames().size(), 3u);
  // Job 1 of 2 over ten frames starts at 5, but only three frames exist by now.
  EXPECT_THAT(shell("durvo -p -n 10 -j 2 -c 1 m.ijs"), FailsWith("begins at frame 5"));
  EXPECT_THAT(shell("durvo -p -n 99 m.ijs"), Prints(numbers(0, 10)));

  // Ten frames: slices of round(2.5) and of round(3.3) frames.
  EXPECT_THAT(shell("durvo -p -j 4 -c 2 -f m.ijs"), Prints(numbers(6, 9)));
  // Job 2 starts at 2 * 3 = 6 in both commands. Of three jobs it is the last, so it also takes the
  // remaining frame 9.
  EXPECT_THAT(shell("durvo -p -j 3 -c 2 m.ijs"), Prints(numbers(6, 10)));
}

TEST_F(Modes, FollowersPrintEveryFrameOnceAndOnlyRead) {
  ASSERT_THAT(simulate(counterTo(60, "0.002"), "-p -n 4"), Succeeds());
  const job fromStart("exec durvo -p -f -n 0 m.ijs > start");
  const job lastJob("exec durvo -p -f -n 4 -j 2 -c 1 m.ijs > last");
  // The eighth of eight jobs has none of the four frames, so it begins with the first new one, 4.
  const job emptyJob("exec durvo -p -f -n 4 -j 8 -c 7 m.ijs > empty");
  ASSERT_TRUE(
      eventually([] { return readFile("start") + readFile("last") == "0\n1\n2\n3\n2\n3\n"; }));

  EXPECT_THAT(shell("durvo -o SLOW m.ijs"), Prints(numbers(4, 61)));
  for (const auto& [name, first] : {std::pair{"start", 0}, {"last", 2}, {"empty", 4}}) {
    EXPECT_TRUE(eventually([file = name] { return readFile(file).ends_with("60\n"); }));
    EXPECT_EQ(readFile(name), numbers(first, 61));
  }
  // Four old frames and 57 new ones: the followers added none.
  EXPECT_EQ(frames().size(), 61u);
}

TEST_F(Modes, AScriptCanPrintAndExitThroughJ) {
  EXPECT_EQ(simulate("T =: 0\nS =: 'hello' 1!:2 ] 2\ndSdT =: 2!:55 ] 4\nT =: T + 1\n", "-s"),
            (outcome{4, "", "hello\n"}));
}

}  // namespace
