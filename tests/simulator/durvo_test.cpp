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

  void keepFrames(size_t count, const std::string& tail = "") {
    std::vector<frame> kept = frames();
    kept.resize(count);
    writeFile(trajectory(), trajectoryBytes(static_cast<int>(kept[0].size()) - 1, kept) + tail);
  }
};

const std::string RAMP = "T =: 0\nS =: 0\ndSdT =: 1\nOUT =: \": T , S\nT =: 3 <. T + 1\n";

TEST(ApproxEqual, AllowsAThousandRoundings) {
  EXPECT_TRUE(approxEqual(1, 1 + 1e-14) && approxEqual(0, 0));
  EXPECT_FALSE(approxEqual(1, 1 + 1e-12) || approxEqual(0, 1e-300) || approxEqual(NAN, 1));
}

TEST_F(Simulator, FollowsKnownSolutions) {
  const std::string oscillator = "T =: 0\nS =: 1 0\ndSdT =: (1 { S) , - 0 { S\n";
  expectSolution(oscillator + "T =: 6 <. T + 0.1\n", 61, 0, std::cos, 0.01);
  expectSolution(oscillator + "T =: _3 >. T - 0.5\n", 7, 0, std::cos, 0.01);
  expectSolution(oscillator, 1, 0, std::cos, 0);
  expectSolution("T =: 0\nS =: 0\ndSdT =: 2 o. T\nT =: 3 <. T + 1\n", 4, 0, std::sin, 0.01);
}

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
  expectSolution(
      "T =: 0\nS =: 0\ndSdT =: 1 - 2 * T >: 2\nS =: 1 <. S\n" + clock, 11, 0,
      [](double t) { return t < 2 ? std::min(t, 1.0) : 3 - t; }, 0.005);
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
    EXPECT_EQ(linesOf(simulated.out).size(), 5u) << simulated;
    EXPECT_THAT(shell("durvo -p m.ijs"), Prints(simulated.out));
    removeTrajectory();
  }
}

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
}

TEST_F(Simulator, ResumesFromTheLastWholeFrame) {
  for (std::string start : {"T =: 0\nS =: 0\n", "t0 =: 0\nT =: t0\nS =: 0\n",
                            "T =: 0\nS =: 2 * T\n", "S =: 0\nT =: 2 * S\n"}) {
    SCOPED_TRACE(start);
    ASSERT_THAT(simulate(start + "dSdT =: 1\nOUT =: \": T , S\nT =: 3 <. T + 1\n"),
                Prints("0 0\n1 1\n2 2\n3 3\n"));
    EXPECT_THAT(shell("durvo m.ijs"), Prints(""));
    keepFrames(2, "torn");
    EXPECT_THAT(shell("durvo m.ijs"), Prints("2 2\n3 3\n"));
    keepFrames(1);
    EXPECT_THAT(shell("durvo m.ijs"), Prints("0 0\n1 1\n2 2\n3 3\n"));
    EXPECT_EQ(fs::file_size(trajectory()), 8u + 4 * 16);
    removeTrajectory();
  }
}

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

TEST_F(Simulator, AFailedSentenceEndsTheRunAndStoresNothingComputedFromIt) {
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
  const std::string start = "T =: 0\nS =: 1 2\n", rest = "T =: T + 1\nOUT =: 'x'\n";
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
      {start + "dSdT =: -\n" + rest, "dSdT (script line 3) is not a noun", 1},
      {start + "dSdT =: 1 2 3\n" + rest, "dSdT (script line 3) has 3 atoms", 1},
      {start + "dSdT =: S\nS =: (2 + T > 0) {. S\n" + rest, "S (script line 4) has 3 atoms", 1},
      {start + "dSdT =: S\nT =: T + 1 2\nOUT =: 'x'\n", "T (script line 4) is a list of 2", 1},
      {start + "dSdT =: S\nT =: _.\nOUT =: 'x'\n", "T (script line 4) is not a number", 1},
      {start + "dSdT =: S\nOUT =: S\n", "OUT (script line 4) is a list of 2 floating", 1},
      {start + "dSdT =: *: S\n" + rest, "The integration failed at T = 0.4", 1},
      {start + "dSdT =: _. 1\n" + rest, "convergence test failed", 1},
      {start + "dSdT =: 1e4 _1e4 * |. S\nS =: S\n" + rest, "500 steps", 1},
      {start + "dSdT =: 1e15 1\nS =: 0 * S\n" + rest, "the time stands still", 1}};
  for (const row& c : cases) {
    EXPECT_THAT(simulate(c.script), FailsWith(c.message)) << c.script;
    EXPECT_EQ(frames().size(), c.framesStored) << c.script;
    removeTrajectory();
  }
}

TEST_F(Simulator, NeverOverwritesATrajectoryThatItCannotUse) {
  ASSERT_THAT(simulate(RAMP), Succeeds());
  const std::string file = trajectory();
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
  for (std::string redirection : {"> /dev/full", ">&-"}) {
    EXPECT_THAT(shell("durvo m.ijs " + redirection), FailsWith("standard output"));
    EXPECT_EQ(readFile(trajectory()).substr(0, 24), trajectoryBytes(20, {{0, 1}}));
    EXPECT_EQ(frames().size(), 1u);
  }

  const outcome full = shell("ulimit -f 1; durvo m.ijs");  // 512 bytes
  EXPECT_THAT(full, FailsWith("Cannot write to the trajectory"));
  EXPECT_EQ(full.out, "0\n1\n2\n");
  EXPECT_EQ(frames().size(), 3u);

  const outcome piped = shell("{ durvo m.ijs; echo $? > code; } | head -n 1");
  EXPECT_THAT(piped.err, HasSubstr("Broken pipe"));
  EXPECT_EQ(readFile("code"), "9\n");
}

}  // namespace
