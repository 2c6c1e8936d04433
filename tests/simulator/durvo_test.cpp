/*
 * Runs durvo on small J models and checks its output, its exit code and the frames that it stores.
 * In a model T is the time, S the state, dSdT its derivative and OUT the text to print; a second
 * assignment to T gives the next time, and one to S corrects the state. A test that runs a model
 * twice resumes from the stored trajectory, which keepFrames can shorten first. Between models the
 * trajectory has to go, since trajectory() expects one at most.
 */
#include <cmath>
#include <numbers>

#include "harness/programs.h"
#include "simulator/integrator.h"
#include "support/sha1.h"

namespace {

namespace fs = std::filesystem;
using testing::AllOf;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;

class Simulator : public Programs {
 protected:
  // Simulates without output, and holds one component against the solution at every frame.
  void expectSolution(const std::string& script, size_t count, int component,
                      double (*solution)(double), double tolerance) {
    SCOPED_TRACE(script);
    ASSERT_THAT(simulate(script, "-s"), Prints(""));
    EXPECT_EQ(frames().size(), count);
    for (const frame& f : frames()) {
      EXPECT_NEAR(f[1 + component], solution(f[0]), tolerance) << "at T = " << f[0];
    }
    removeTrajectory();
  }

  // Rewrites the trajectory with its first frames, followed by the tail as the remains of a broken
  // write. The count must lie between 1 and the number of stored frames: resize would add empty
  // frames beyond that, and neq is taken from the first one, where three numbers mean two
  // components.
  void keepFrames(size_t count, const std::string& tail = "") {
    std::vector<frame> kept = frames();
    kept.resize(count);
    writeFile(trajectory(), trajectoryBytes(static_cast<int>(kept[0].size()) - 1, kept) + tail);
  }
};

// The minimum with 3 holds the time there, and a time that no longer moves ends the run, so the
// frames lie at 0, 1, 2 and 3.
const std::string RAMP = "T =: 0\nS =: 0\ndSdT =: 1\nOUT =: \": T , S\nT =: 3 <. T + 1\n";

// A thousand roundings of 2.2e-16 make about 2e-13, which lies between the two differences tried.
// The tolerance is relative, so nothing but 0 itself is close to 0.
TEST(ApproxEqual, AllowsAThousandRoundings) {
  EXPECT_TRUE(approxEqual(1, 1 + 1e-14) && approxEqual(0, 0));
  EXPECT_FALSE(approxEqual(1, 1 + 1e-12) || approxEqual(0, 1e-300) || approxEqual(NAN, 1));
}

TEST_F(Simulator, FollowsKnownSolutions) {
  const std::string oscillator = "T =: 0\nS =: 1 0\ndSdT =: (1 { S) , - 0 { S\n";
  // Sixty steps and the start make 61 frames. The next call runs backwards in time, and the one
  // after it has no second T and so stores the initial state alone, which must be exact.
  expectSolution(oscillator + "T =: 6 <. T + 0.1\n", 61, 0, std::cos, 0.01);
  expectSolution(oscillator + "T =: _3 >. T - 0.5\n", 7, 0, std::cos, 0.01);
  expectSolution(oscillator, 1, 0, std::cos, 0);
  expectSolution("T =: 0\nS =: 0\ndSdT =: 2 o. T\nT =: 3 <. T + 1\n", 4, 0, std::sin, 0.01);
}

// The rate constants lie almost nine orders of magnitude apart, which makes the system stiff. The
// columns of the matrix sum to zero, so the three parts keep their sum of 1.
TEST_F(Simulator, SolvesRobertsonsStiffKinetics) {
  ASSERT_THAT(simulate("T =: 0\nS =: 1 0 0\n"
                       "rates =: 0.04 1e4 3e7 * (0{S) , (*/ 1 2{S) , *: 1{S\n"
                       "dSdT =: (3 3 $ _1 1 0 1 _1 _1 0 0 1) +/ . * rates\nT =: 40 <. T + 4\n",
                       "-s"),
              Succeeds());
  EXPECT_EQ(frames().back()[0], 40);
  EXPECT_NEAR(frames().back()[1], 0.71583, 0.0071583);
}

TEST_F(Simulator, ACorrectionReachesTheIntegration) {
  const std::string clock = "T =: 5 <. T + 0.5\n";
  // S rises to 1, is held there and falls from T = 2 on. Had the integration gone on uncorrected,
  // S would have reached 2 by then, and the frame at 2.5 would show 1 instead of 0.5.
  expectSolution(
      "T =: 0\nS =: 0\ndSdT =: 1 - 2 * T >: 2\nS =: 1 <. S\n" + clock, 11, 0,
      [](double t) { return t < 2 ? std::min(t, 1.0) : 3 - t; }, 0.005);
  // The correction holds the first component at 0. Left alone it would grow with the time and feed
  // the second, which would then not decay as exp(-t).
  expectSolution(
      "T =: 0\nS =: 0 1\ndSdT =: 1 , -/ S\nS =: 0 1 * S\n" + clock, 11, 1,
      [](double t) { return std::exp(-t); }, 0.01);
  expectSolution(
      "T =: 0\nS =: 0\ndSdT =: 5\nS =: 2p1 | S\n" + clock, 11, 0,
      [](double t) { return std::fmod(5 * t, 2 * std::numbers::pi); }, 1e-6);
  expectSolution(
      "T =: 0\nS =: 0\ndSdT =: 1\nS =: _1 >. S\nT =: _2 >. T - 0.5\n", 5, 0,
      [](double t) { return std::max(t, -1.0); }, 1e-6);
}

TEST_F(Simulator, AJumpRestartsTheIntegrationWhereItHappens) {
  // How far a frame is off: in phase, as a share of the time elapsed, or in energy.
  const auto phase = [](double elapsed, double age, double period) {
    // Whole periods do not count: 5.2 elapsed and an age of 0.19 differ by 5.01, which is 0.01 off
    // for a period of 1. The time elapsed must not be 0.
    return std::remainder(elapsed - age, period) / elapsed;
  };
  const auto sawtooth = [&](const frame& f) { return phase(f[0], f[1], 1); };
  struct row {
    std::string model;
    double period;
    std::function<double(const frame&)> error;
  };
  // The period follows from the model. With dSdT =: 1.5 - S the state is 1.5 * (1 - exp(-t)),
  // which reaches 1 at t = log 3. The last model is a ball dropped from height 1: it falls for
  // sqrt(2 / 9.81) = 0.4515 and needs twice that between bounces, while its energy per weight
  // stays 1. A negative period makes the time run backwards.
  const row cases[] = {
      {"S =: 0\ndSdT =: 1\nS =: S * S < 1\n", 1, sawtooth},
      {"S =: 0\ndSdT =: 1\nS =: S * S > _1\n", -1, sawtooth},
      // Beside a clamp, which is always at work.
      {"S =: 0 0\ndSdT =: 1 1\nS =: ((* <&1) 0 { S) , 0 <. 1 { S\n", 1, sawtooth},
      {"S =: 0\ndSdT =: 1.5 - S\nS =: S * S < 1\n", std::log(3),
       [&](const frame& f) { return phase(f[0], -std::log(1 - f[1] / 1.5), std::log(3)); }},
      {"S =: 1 0\ndSdT =: (1{S),_9.81\nS =: S * 1 - 2 * 0 > 0{S\n", 0.903,
       [](const frame& f) { return f[1] + f[2] * f[2] / (2 * 9.81) - 1; }}};
  for (const row& c : cases) {
    // The short spacing puts many frames between two jumps, and the long one puts at least two
    // jumps between frames.
    for (double spacing : {0.013, 2.7}) {
      std::string step = std::to_string(spacing * c.period);
      // J writes a negative number with an underscore.
      std::ranges::replace(step, '-', '_');
      const std::string script = "T =: 0\n" + c.model + "T =: T + " + step + " * 5 > | T\n";
      SCOPED_TRACE(script);
      // The second run resumes from the middle of the first.
      for (int run = 0; run < 2; ++run) {
        ASSERT_THAT(simulate(script, "-s"), Succeeds());
        const std::vector<frame> stored = frames();
        EXPECT_GE(std::abs(stored.back()[0]), 5);
        // The first frame has no time elapsed to divide by.
        for (const frame& f : std::span(stored).subspan(1)) {
          ASSERT_NEAR(c.error(f), 0, 0.005) << "at T = " << f[0];
        }
        keepFrames(stored.size() / 2 + 1);
      }
      removeTrajectory();
    }
  }

  // The jump at 1.3 lies between the only two frames. The second component integrates the first,
  // so its value at T = 5, 3.7, shows when the jump took place.
  expectSolution(
      "T =: 0\nS =: 0 0\ndSdT =: 0 , {. S\nS =: (T >: 1.3) , {: S\nT =: 5\n", 2, 1,
      [](double t) { return std::max(t - 1.3, 0.0); }, 1e-4);
}

TEST_F(Simulator, RandomParametersAreTheSameInEveryMode) {
  // The second form hides the draws in strings, where they are not words of the script. Only the
  // output reads c, yet drawing it or not must leave a and b the same.
  for (std::string draws : {"a =: ? 0\nb =: ? 0\n", "a =: \". '? 0'\nb =: \". '? 0'\n"}) {
    const std::string script = "c =: ? 0\n" + draws +
                               "T =: 0\nS =: 0\ndSdT =: a - b\nOUT =: 9j6 \": T , S , b , c\n"
                               "T =: 2 <. T + 1\n";
    ASSERT_THAT(simulate(script, "-s"), Succeeds());
    const std::vector<frame> silent = frames();
    removeTrajectory();
    const outcome printed = simulate(script);
    EXPECT_EQ(frames(), silent);
    EXPECT_EQ(simulate(script, "-p"), printed);
    // With one frame left, a run prints from the start again.
    keepFrames(1);
    EXPECT_EQ(simulate(script), printed);
    removeTrajectory();
  }

  // Without draws of its own, the model does not run for the sake of the output.
  const std::string exits = "T =: 0\nS =: 0\ndSdT =: 2!:55 ] 4\nOUT =: \": 0 * ? 0\n";
  // The derivative would end the process with code 4 if it were evaluated.
  for (int run = 0; run < 2; ++run) EXPECT_THAT(simulate(exits, "-p"), Prints("0\n"));
}

TEST_F(Simulator, ProcessingPrintsWhatTheSimulationPrinted) {
  for (std::string model : {
           "S =: 10000000 + i. 2 3\ndSdT =: |. S\nOUT =: \": S\n",
           "S =: 1\ndSdT =: -S\nOUT =: \": S , #$ S\n",
           // The output reads the state before its correction, and after one that is not
           // idempotent.
           "S =: 7\ndSdT =: 3\nOUT =: \": S\nS =: 2p1 | S\n",
           "S =: 1\ndSdT =: 0\nS =: S * 1.0001\nOUT =: \": S\n",
       }) {
    const outcome simulated = simulate("T =: 0\n" + model + "T =: 4 <. T + 1\n");
    // A table prints on a single line, so five frames give five lines whatever the shape of the
    // state.
    EXPECT_EQ(linesOf(simulated.out).size(), 5u) << simulated;
    EXPECT_THAT(shell("durvo -p m.ijs"), Prints(simulated.out));
    removeTrajectory();
  }
}

// The name is a digest of the texts that the integration needs, in the form in which they run.
// Comments, spacing, outputs and unused variables do not change it, so the edited script below
// finds the trajectory of the first. A script from standard input has no file name to put before
// the digest.
TEST_F(Simulator, TheTrajectoryIsNamedAfterTheModelAlone) {
  const auto digest = [](const std::string& texts) {
    SHA1 sha;
    sha.input(texts.data(), texts.size());
    return sha1Hex(sha) + ".trj";
  };
  const std::string name = digest("T =: 0 S =: 0 dSdT =: 1 T1 =: 3 <. T + 1 ");
  fs::create_directory("d");
  writeFile("d/m.ijs", RAMP);
  EXPECT_THAT(shell("durvo d/m.ijs"), Prints("0 0\n1 1\n2 2\n3 3\n"));
  writeFile("d/m.ijs", "NB. edited\nT=:0\nS=:0\nk=:2\ndSdT=:1\nT=:3<.T+1\nX2=:2 2$\":k*S\n");
  EXPECT_THAT(shell("durvo -p -o X2 d/m.ijs"), Prints("0000\n2222\n4444\n6666\n"));
  EXPECT_THAT(filesIn("d"), ElementsAre("m.ijs", "m.ijs_" + name));

  EXPECT_THAT(shell("durvo -s - < d/m.ijs"), Prints(""));
  EXPECT_EQ(trajectory(), name);
  removeTrajectory();

  EXPECT_THAT(simulate("T =: 1\nS =: 0\ndSdT =: 1\nT =: 5\nOUT =: \": S\n"), Prints("0\n4\n"));
  EXPECT_EQ(trajectory(), "m.ijs_" + digest("T =: 1 S =: 0 dSdT =: 1 T1 =: 5 "));
  removeTrajectory();

  // A correction of S is part of the model, so its text enters the digest.
  EXPECT_THAT(simulate("T =: 0\nS =: 0\ndSdT =: 1\nS =: 2 <. S\n", "-s"), Succeeds());
  EXPECT_EQ(trajectory(), "m.ijs_" + digest("T =: 0 S =: 0 dSdT =: 1 S1 =: 2 <. S "));
}

TEST_F(Simulator, ResumesFromTheLastWholeFrame) {
  // The starts differ in whether T or S is computed from other variables, or one from the other.
  for (std::string start : {"T =: 0\nS =: 0\n", "t0 =: 0\nT =: t0\nS =: 0\n",
                            "T =: 0\nS =: 2 * T\n", "S =: 0\nT =: 2 * S\n"}) {
    SCOPED_TRACE(start);
    ASSERT_THAT(simulate(start + "dSdT =: 1\nOUT =: \": T , S\nT =: 3 <. T + 1\n"),
                Prints("0 0\n1 1\n2 2\n3 3\n"));
    EXPECT_THAT(shell("durvo m.ijs"), Prints(""));
    // The four bytes of the tail are less than a frame of 16. The run must drop them and go on
    // after T = 1.
    keepFrames(2, "torn");
    EXPECT_THAT(shell("durvo m.ijs"), Prints("2 2\n3 3\n"));
    keepFrames(1);
    EXPECT_THAT(shell("durvo m.ijs"), Prints("0 0\n1 1\n2 2\n3 3\n"));
    // The header and four frames of 16 bytes: nothing of the torn tail is left.
    EXPECT_EQ(fs::file_size(trajectory()), 8u + 4 * 16);
    removeTrajectory();
  }
}

// The file holds the number of components but not their shape, which comes from evaluating the
// initial S. With two numbers in the seed, or no seed at all, there is no table of four to copy
// the shape from, so the output begins with the length 4 instead of 2 2.
TEST_F(Simulator, ResumesAsAListWhenTheInitialStateIsGone) {
  writeFile("seed", "1 2 3 4");
  ASSERT_THAT(simulate("T =: 0\nseed =: \". 1!:1 <'seed'\nS =: _2 ]\\ seed\n"
                       "dSdT =: 1 + 0 * S\nT =: 2 <. T + 1\nOUT =: \": ($ S) , 0 , , S\n"),
              Prints("2 2 0 1 2 3 4\n2 2 0 2 3 4 5\n2 2 0 3 4 5 6\n"));
  for (std::string change : {"echo -n 1 2 > seed", "rm seed"}) {
    keepFrames(2);
    const outcome resumed = shell(change + "; durvo m.ijs");
    EXPECT_EQ(resumed.code, 0);
    EXPECT_EQ(resumed.out, "4 0 3 4 5 6\n");
    EXPECT_THAT(resumed.err, EndsWith("taken as a list.\n"));
  }
}

TEST_F(Simulator, ATableModelSurvivesBeingKilledAgainAndAgain) {
  const std::string diffusion =
      "T =: 0\nS =: (1 o. 2p1 * 24 %~ i. 24) */ 1 + 2 o. 2p1 * 16 %~ i. 16\n"
      "dSdT =: (1|.S) + (_1|.S) + (1|.\"1 S) + (_1|.\"1 S) - 4*S\nT =: 10 <. T + 0.125\n"
      "OUT =: \": (T , {. , S) [ 6!:3 ] 0.002\n";
  ASSERT_THAT(simulate(diffusion, "-s"), Succeeds());
  const std::vector<frame> uninterrupted = frames();
  const std::string file = trajectory();
  removeTrajectory();

  // Each round starts durvo, waits until the file has grown to the given size and kills it as the
  // job goes out of scope. A frame has 385 numbers, or 3080 bytes, so the full file takes 249,488
  // bytes and the last kill, at 180,000, still falls within the run. The delay in OUT slows the
  // run down.
  for (size_t bytes = 0; bytes < 200'000; bytes += 20'000) {
    const job killed("exec durvo m.ijs");
    ASSERT_TRUE(eventually([&] { return fs::exists(file) && fs::file_size(file) >= bytes; }));
  }
  ASSERT_THAT(shell("durvo m.ijs"), Succeeds());

  const std::vector<frame> resumed = frames();
  ASSERT_EQ(resumed.size(), 81u);
  for (size_t k = 0; k < resumed.size(); ++k) {
    EXPECT_THAT(resumed[k], testing::Pointwise(testing::DoubleNear(0.005), uninterrupted[k])) << k;
  }
}

TEST_F(Simulator, GoesOnFromAFrameThatAnotherProcessStoredMeanwhile) {
  // Once the state at T = 2 is computed, the script itself appends what the other would.
  writeFile("other", trajectoryBytes(1, {{2, 50}}).substr(8));
  // The file "other" holds a bare frame, with T = 2 and S = 50. The script appends it when its own
  // state at T = 2 is below 50, so it does so once, and the run must take up 50 in place of its
  // own 2.
  EXPECT_THAT(simulate("append =: (1!:1 <'other') 1!:3 {.@,@(1!:0)@('*.trj'\"_)\n"
                       "T =: 0\nS =: 0\ndSdT =: 1\nOUT =: \": T , S\n"
                       "T =: 3 <. T + 1 [ append^:((T = 2) *. S < 50) 0\n"),
              Prints("0 0\n1 1\n2 50\n3 51\n"));
  EXPECT_EQ(frames().at(2), (frame{2, 50}));
}

TEST_F(Simulator, AFailedSentenceEndsTheRunAndStoresNothingComputedFromIt) {
  // The list has one atom, so index 1 fails as soon as T passes 2.5. That happens on the way from
  // 2 to 3, after three frames have been stored and printed.
  const outcome run = simulate(
      "T =: 0\nS =: 1\nk =: (T > 2.5) { , 1\ndSdT =: - k * S\nOUT =: \": T\nT =: 5 <. T + 1\n");
  EXPECT_EQ(run.code, 9);
  EXPECT_THAT(run.err, AllOf(StartsWith("|index error"), EndsWith("script line 3 failed.\n")));
  EXPECT_EQ(run.out, "0\n1\n2\n");
  EXPECT_EQ(frames().size(), 3u);
}

TEST_F(Simulator, AFaultyModelGetsOneLine) {
  struct row {
    std::string script, message;
    size_t framesStored;
  };
  // This T grows without end, so a fault that went unnoticed would leave the run going.
  const std::string start = "T =: 0\nS =: 1 2\n", rest = "T =: T + 1\nOUT =: 'x'\n";
  // A fault found in the script or its initial values stores nothing; one that shows up later
  // leaves the first frame. With dSdT =: *: S the component that starts at 2 follows 2 / (1 - 2 *
  // T) and has no value at 0.5, so the integration gives up just before it.
  const row cases[] = {
      {"S =: 1\ndSdT =: 1\nOUT =: 'x'\n", "does not assign \"T\"", 0},
      {start + rest, "does not assign \"dSdT\"", 0},
      {start + "dSdT =: S\n", "does not assign \"OUT\"", 0},
      {start + "dSdT =: k\n" + rest, "Variable \"k\" is not defined.", 0},
      {start + "dSdT =: S\n" + rest + "OU", "cut off", 0},
      {"T =: , 0\nS =: 1\ndSdT =: 1\n" + rest, "T (script line 1) is a list of 1 integer,", 0},
      {"T =: 0\nS =: 0j1\ndSdT =: 1\n" + rest, "S (script line 2) is a single complex number", 0},
      {"T =: 0\nS =: 1 ; 2\ndSdT =: 1\n" + rest, "S (script line 2) is a boxed", 0},
      {"T =: 0\nS =: i. 0\ndSdT =: S\n" + rest, "S (script line 2) is empty", 0},
      {start + "dSdT =: S\nS =: S % T\n" + rest, "S (script line 4) is not finite", 0},
      {start + "dSdT =: S\nS =: S % T < 1\n" + rest, "T = 1: the state is no longer finite", 1},
      {start + "dSdT =: -\n" + rest, "dSdT (script line 3) is not a noun", 1},
      {start + "dSdT =: 1 2 3\n" + rest, "dSdT (script line 3) has 3 atoms", 1},
      {start + "dSdT =: S\nS =: (2 + T > 0) {. S\n" + rest, "S (script line 4) has 3 atoms", 1},
      {start + "dSdT =: S\nT =: T + 1 2\nOUT =: 'x'\n", "T (script line 4) is a list of 2", 1},
      {start + "dSdT =: S\nT =: _.\nOUT =: 'x'\n", "T (script line 4) is not a number", 1},
      {start + "dSdT =: S\nOUT =: S\n", "OUT (script line 4) is a list of 2 floating", 1},
      {start + "dSdT =: *: S\n" + rest, "The integration failed at T = 0.4", 1},
      {start + "dSdT =: _. 1\n" + rest, "convergence test failed", 1},
      {start + "dSdT =: 1e4 _1e4 * |. S\n" + rest, "mxstep", 1},
      {start + "dSdT =: 1e4 _1e4 * |. S\nS =: S\n" + rest,
       "500 steps taken before reaching the next output time (mxstep)", 1},
      {start + "dSdT =: 1e15 1\nS =: 0 * S\n" + rest, "the time stands still", 1}};
  for (const row& c : cases) {
    EXPECT_THAT(simulate(c.script), FailsWith(c.message)) << c.script;
    EXPECT_EQ(frames().size(), c.framesStored) << c.script;
    removeTrajectory();
  }
}

TEST_F(Simulator, ADroppedWordIsWarnedOf) {
  const outcome run = simulate("T =: 0\nS =: 1 F..\ndSdT =: 1\n", "-s");
  EXPECT_EQ(run.code, 0);
  EXPECT_THAT(run.err, StartsWith("Warning: the word \"F..\" in script line 2"));
}

TEST_F(Simulator, AMemoryLimitGetsOneLine) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "The sanitizer itself does not start under a limit.";
#endif
  writeFile("m.ijs", "T =: 0\nS =: 1e6 $ 1\ndSdT =: - S\nT =: 1\n");
  // The limit is in kilobytes, about 2 GB, and durvo inherits it from the shell.
  EXPECT_THAT(shell("ulimit -v 2000000; durvo -s m.ijs"), FailsWith("not enough memory"));
}

TEST_F(Simulator, NeverOverwritesATrajectoryThatItCannotUse) {
  ASSERT_THAT(simulate(RAMP), Succeeds());
  const std::string file = trajectory();
  // The model has one component, so none of these headers fits it: zero, negative, two, and the
  // largest number there is. The bytes must be the same after the refusal.
  for (const std::string& bytes :
       {trajectoryBytes(0, {{0, 1}}), trajectoryBytes(-1, {}), trajectoryBytes(2, {{0, 1, 2}}),
        trajectoryBytes(INT32_MAX, {{0, 1}})}) {
    writeFile(file, bytes);
    EXPECT_THAT(shell("durvo m.ijs"), FailsWith(file));
    EXPECT_EQ(readFile(file), bytes);
  }
  fs::remove(file);
  fs::create_directory(file);
  EXPECT_THAT(shell("durvo m.ijs"), FailsWith("Cannot open the trajectory \"" + file));
}

TEST_F(Simulator, AFailedWriteEndsTheRunAtOnce) {
  writeFile("m.ijs", "T =: 0\nS =: 20 $ 1\ndSdT =: 0 * S\nOUT =: \": T\nT =: T + 1\n");
  // Writing to /dev/full fails for lack of space, and the second form closes standard output.
  for (std::string redirection : {"> /dev/full", ">&-"}) {
    EXPECT_THAT(shell("durvo m.ijs " + redirection), FailsWith("standard output"));
    // The header takes 8 bytes, and the time and the first of the 20 atoms another 16.
    EXPECT_EQ(readFile(trajectory()).substr(0, 24), trajectoryBytes(20, {{0, 1}}));
    EXPECT_EQ(frames().size(), 1u);
  }

  // A frame takes 21 * 8 = 168 bytes, so the header and three frames fill the 512 bytes exactly
  // and the fourth frame fails.
  const outcome full = shell("ulimit -f 1; durvo m.ijs");  // 512 bytes
  EXPECT_THAT(full, FailsWith("Cannot write to the trajectory"));
  EXPECT_EQ(full.out, "0\n1\n2\n");
  EXPECT_EQ(frames().size(), 3u);

  // The pipeline gives the exit code of head, so that of durvo goes through a file. Death by the
  // signal for a broken pipe would show as 141 there instead of 9.
  const outcome piped = shell("{ durvo m.ijs; echo $? > code; } | head -n 1");
  EXPECT_THAT(piped.err, HasSubstr("Broken pipe"));
  EXPECT_EQ(readFile("code"), "9\n");
}

}  // namespace
