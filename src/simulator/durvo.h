// The simulator: a script with a trajectory file and an integrator.
//
// The contract with the script is on four names. Their first assignments to T and S give the
// initial frame, after which both are the simulator's to set. The latest T is the next output time,
// the latest S the corrected state, dSdT the derivative, and the output noun a frame's line.
//
// The script sees a frame exactly as the file holds it, whether it has just been computed or is
// read back, so simulating, resuming and processing all print the same line for it. Whatever breaks
// the contract, and any failure of the file, is fatal.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "script/jflow.h"
#include "simulator/integrator.h"
#include "trajectory/trjfile.h"

class durvo : public jflow, private trjfile {
 public:
  // Refuses a name that is not a letter followed by letters and digits.
  bool setOutputVariable(const std::string& name);

  // Ends the program now, not after the first frame, if the script lacks the output noun.
  void requireOutput() const { latest(outputName); }

  // The trajectory's name without ".trj": the script's path, if it has one, and a digest of the
  // texts that compute T, S and dSdT.
  std::string modelHash(const std::string& scriptName) const;

  // Makes the last stored frame current, or stores frame 0 in a new trajectory.
  void start(const std::string& scriptName);

  // Makes the next frame current: a stored one, or else one that is integrated and appended.
  // False when the next output time is the current one.
  bool step();

  // Makes a stored frame current; a negative k counts from the end. False if there is none.
  bool loadFrame(int64_t k) { return checked(seek(k)) && readFrame(); }

  // Closes the trajectory, which is when a network file system reports a write that it has lost.
  void finish();

  int64_t frameCount() const { return checked(size()); }
  const std::string& trajectoryName() const { return fileName; }

  // The characters of the output noun.
  std::string output();

  // Runs the script's sentences, then those typed at a prompt, until the end of the input.
  int interactive();

 private:
  struct modelVars {
    varid time, nextTime, state, correctedState, derivative;

    bool hasCorrection() const { return correctedState != state; }
  };

  void defineVerbs() override;

  modelVars findModel() const;
  std::vector<std::string> modelTexts() const;
  bool drawsAtRandom() const;
  void storeFirstFrame();
  void resume();
  void resumeAsList(const std::string& reason);
  void takeOverTimeAndState();

  bool readFrame();
  void writeFrame(double t, const jarray& state);
  void present(double t, const jarray& state);
  [[noreturn]] void fileFailure(const std::string& action) const;

  // A file that has failed looks empty.
  template <class Answer>
  Answer checked(Answer answer) const {
    if (!good()) fileFailure("read");
    return answer;
  }

  void rhs(double t, std::span<const double> y, std::span<double> ydot);
  void correct(double t, std::span<const double> y, std::span<double> corrected);
  void setState(double t, const jarray& state);
  jarray newState();
  jarray stateOf(std::span<const double> y);
  jarray correctedState();

  void assign(varid v, const jarray& value);
  jarray noun(varid v);
  jarray numbers(varid v);
  jarray numbersPerEquation(varid v);
  double timeValue(varid v);

  std::string outputName = "OUT";
  std::string fileName;
  modelVars model{};
  std::vector<int64_t> stateShape;  // a frame holds none
  double time = 0;                  // of the current frame
  std::optional<integrator> solver;
};
