/*
 * Moves a script's model along a trajectory file, frame by frame. start() names the file after the
 * texts that compute the model, and either resumes from it or stores the first frame. Each step()
 * then takes the next frame from the file if there is one, and integrates and stores it otherwise;
 * output() reads the output variable at the frame reached. The file, the solver and the script
 * must agree on the current time and state, so each frame read or written passes through
 * present().
 */
#include "simulator/durvo.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "support/fatal.h"
#include "support/finite.h"
#include "support/sha1.h"
#include "verbs/library.h"

void durvo::defineVerbs() {
  defineLibrary(*this);
}

bool durvo::setOutputVariable(const std::string& name) {
  if (!isName(name) || name.find('_') != std::string::npos) return false;
  outputName = name;
  return true;
}

durvo::modelVars durvo::findModel() const {
  // The first versions of T and S receive each frame's time and state; the latest are the next
  // time and the corrected state. If T is assigned only once, both are one variable, the next time
  // equals the current one, and step() finds no more to integrate.
  return {first("T"), latest("T"), first("S"), latest("S"), latest("dSdT")};
}

std::vector<std::string> durvo::modelTexts() const {
  // The initial time counts even where the next one is not computed from it.
  const modelVars vars = findModel();
  const varid wanted[] = {vars.time, vars.nextTime, vars.correctedState, vars.derivative};
  return computeVersions(wanted);
}

// J has one sequence of random numbers. A model that draws from it gets the same parameters in
// every mode only if dSdT always runs at the same point: right after the initial S.
bool durvo::drawsAtRandom() const {
  // A question mark inside a string counts too; that costs no more than an early run of dSdT.
  return std::ranges::any_of(
      modelTexts(), [](const std::string& text) { return text.find('?') != std::string::npos; });
}

// Only the texts that the model needs are digested: a change to a sentence that only the output
// uses keeps the trajectory, while a change to dSdT leads to another file.
std::string durvo::modelHash(const std::string& scriptName) const {
  SHA1 sha;
  for (const std::string& source : modelTexts()) sha.input(source.data(), source.size());
  return (scriptName.empty() ? "" : scriptName + '_') + sha1Hex(sha);
}

void durvo::start(const std::string& scriptName) {
  model = findModel();
  fileName = modelHash(scriptName) + ".trj";
  if (!open(fileName, true)) fileFailure("open");
  if (checked(damaged())) {
    fatal("The header of the trajectory " + inQuotes(fileName) + " is damaged.");
  }
  if (const std::optional<std::string> zeros = checked(zeroTail())) {
    fatal("The trajectory " + inQuotes(fileName) + ' ' + *zeros + ".");
  }
  if (frameCount() > 0) {
    resume();
  } else {
    storeFirstFrame();
  }
}

void durvo::storeFirstFrame() {
  // The order of evaluation, next time, time, S and then perhaps dSdT, is the same in resume().
  // Change both together, or random numbers will fall differently.
  update(model.nextTime);
  const double t0 = timeValue(model.time);
  const jarray state = numbers(model.correctedState);
  if (state.size() == 0) {
    fatal(describe(model.correctedState) + " is empty, but should hold at least one number.");
  }
  if (!allFinite(state.atoms<double>())) fatal(describe(model.correctedState) + " is not finite.");
  if (drawsAtRandom()) update(model.derivative);
  // A file without frames may already have a fixed number of values per frame; 0 means that it has
  // none yet.
  if (get_neq() != 0 && get_neq() != state.size()) {
    fatal("The trajectory " + inQuotes(fileName) + " is for " + std::to_string(get_neq()) +
          " values, but " + describe(model.correctedState) + " is " + state.describe() + ".");
  }
  stateShape = state.extents();
  // Must follow the evaluations above: once detached, T and S no longer get their initial values
  // from their own sentences.
  takeOverTimeAndState();
  writeFrame(t0, state);
}

void durvo::resume() {
  // Only the script knows the shape of S. It is evaluated as in a fresh run, but what it started
  // from, another file perhaps, may be gone by now.
  tryUpdate(model.nextTime);
  tryUpdate(model.time);
  const jarray own = tryGet(model.correctedState);
  const bool fits = own.isPlain() && own.size() == get_neq();
  if (fits && drawsAtRandom()) tryUpdate(model.derivative);
  // With six values in a frame, an S of 2 by 3 gives the stored states that shape; an S that fails
  // or does not fit leaves a list of 6.
  stateShape = fits ? own.extents() : std::vector<int64_t>{get_neq()};
  takeOverTimeAndState();
  loadFrame(-1);
  if (!fits) resumeAsList(own ? "is " + own.describe() : "cannot be evaluated");
}

// A state without its shape will do if dSdT still has one atom for each stored value: with 6
// values, a dSdT of 6 atoms goes on with a warning, and one of a single atom ends the run.
void durvo::resumeAsList(const std::string& reason) {
  const std::string mismatch = "the trajectory " + inQuotes(fileName) + " holds " +
                               std::to_string(get_neq()) + " values in a frame, and " +
                               describe(model.correctedState) + ' ' + reason;
  const jarray derivative = tryGet(model.derivative);
  if (!derivative || derivative.size() != get_neq()) fatal("Cannot resume: " + mismatch + ".");
  warn("Warning: " + mismatch + "; the stored state is taken as a list.");
}

// Otherwise a script that computes one of them from the other would undo what we set.
void durvo::takeOverTimeAndState() {
  detach(model.time);
  detach(model.state);
}

bool durvo::step() {
  if (readFrame()) return true;
  const double next = timeValue(model.nextTime);
  // A next time that does not move on from the current one is the end of the run.
  if (approxEqual(next, time)) return false;

  // Made only when a frame must be computed, and from the time and state current at that moment.
  // The callbacks hold `this`, so the object must not move while the solver lives.
  if (!solver) {
    integrator::function correction;
    if (model.hasCorrection()) correction = std::bind_front(&durvo::correct, this);
    solver.emplace(time, correctedState().atoms<double>(), std::bind_front(&durvo::rhs, this),
                   correction);
  }
  // stateOf() copies the result first, since writeFrame() may find a stored frame and reset the
  // solver. The solver's calls of rhs() and correct() may have left other values in T and S;
  // writeFrame() sets them to those of the frame.
  writeFrame(next, stateOf(solver->advanceTo(next)));
  return true;
}

std::string durvo::output() {
  const varid v = latest(outputName);
  const jarray out = noun(v);
  std::string line;
  if (out.toString(line) != 0) {
    fatal(describe(v) + " is " + out.describe() + ", but should be characters.");
  }
  return line;
}

bool durvo::readFrame() {
  if (!checked(frame_available())) return false;
  double t = 0;
  jarray state = newState();
  if (!read_frame(&t, state.atoms<double>().data())) fileFailure("read");
  present(t, state);
  solver.reset();  // any integration goes on from the last frame that is read
  return true;
}

void durvo::writeFrame(double t, const jarray& state) {
  present(t, state);
  // A failure here is fatal, and as it comes before write_frame(), a frame from which the script
  // cannot go on is not written.
  update(model.nextTime);
  // Another process may have stored this frame meanwhile; taking that keeps both on one orbit.
  if (get_neq() == state.size() && readFrame()) return;
  if (!write_frame(state.size(), &t, state.atoms<double>().data())) fileFailure("write to");
}

void durvo::finish() {
  if (!close()) fileFailure("write to");
}

void durvo::fileFailure(const std::string& action) const {
  const std::string reason = systemError();
  fatal("Cannot " + action + " the trajectory " + inQuotes(fileName) + ": " + reason + ".");
}

// A frame's state is corrected already, and is not corrected again.
void durvo::present(double t, const jarray& state) {
  time = t;
  setState(t, state);
  // Must come after setState(), which puts all that is computed from the first S out of date. In
  // the other order the corrected S would be out of date again, and its sentence would run on a
  // state already corrected.
  if (model.hasCorrection()) assign(model.correctedState, state);
}

void durvo::rhs(double t, std::span<const double> y, std::span<double> ydot) {
  setState(t, stateOf(y));
  // numbersPerEquation() ends the run on a wrong count, so exactly get_neq() values are copied.
  std::ranges::copy(numbersPerEquation(model.derivative).atoms<double>(), ydot.begin());
}

void durvo::correct(double t, std::span<const double> y, std::span<double> corrected) {
  // The uncorrected state goes into the first S; reading the latest S then runs the sentences that
  // correct it.
  setState(t, stateOf(y));
  std::ranges::copy(correctedState().atoms<double>(), corrected.begin());
}

void durvo::setState(double t, const jarray& state) {
  assign(model.time, jarray::scalar(this, jarray::T_FLOAT, t));
  assign(model.state, state);
}

jarray durvo::newState() {
  jarray state(this, jarray::T_FLOAT, stateShape);
  if (!state) fatal("The frames of the trajectory " + inQuotes(fileName) + " are too large.");
  return state;
}

jarray durvo::stateOf(std::span<const double> y) {
  jarray state = newState();
  // The copy does not check its target, so y must not hold more values than stateShape has room
  // for.
  std::ranges::copy(y, state.atoms<double>().begin());
  return state;
}

jarray durvo::correctedState() {
  const jarray state = numbersPerEquation(model.correctedState);
  // The correction may reshape S while keeping its count, say from 2 by 3 to 3 by 2; states made
  // from now on take the new shape.
  stateShape = state.extents();
  return state;
}

void durvo::assign(varid v, const jarray& value) {
  if (!set(v, value)) fatal("J cannot assign " + describe(v) + "; memory may have run out.");
}

jarray durvo::noun(varid v) {
  jarray value = get(v);
  if (value) return value;
  // An empty result has more than one cause, and only the engine's last error tells a noun that is
  // too large from the rest.
  fatal(describe(v) + (lastError() == LIMIT_ERROR ? " is too large." : " is not a noun."));
}

jarray durvo::numbers(varid v) {
  const jarray value = noun(v);
  if (!value.readsAsDouble()) {
    fatal(describe(v) + " is " + value.describe() + ", but should be real numbers.");
  }
  jarray converted = value.convert(jarray::T_FLOAT);
  if (!converted) fatal(describe(v) + " is too large.");
  return converted;
}

jarray durvo::numbersPerEquation(varid v) {
  jarray value = numbers(v);
  if (value.size() != get_neq()) {
    fatal(describe(v) + " has " + std::to_string(value.size()) + " atoms, but the state has " +
          std::to_string(get_neq()) + ".");
  }
  return value;
}

double durvo::timeValue(varid v) {
  const jarray value = numbers(v);
  // A list of one number has rank 1 and is refused too. The message reads the noun again to
  // describe it as the script made it, not as converted to floating point.
  if (value.rank() != 0) {
    fatal(describe(v) + " is " + noun(v).describe() + ", but should be a single number.");
  }
  const double t = value.get<double>(0);
  if (std::isnan(t)) fatal(describe(v) + " is not a number (_.).");
  return t;
}
