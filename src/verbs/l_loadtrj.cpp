// loadtrj: the state of a trajectory's last frame.

#include "support/fatal.h"
#include "trajectory/trjfile.h"
#include "verbs/library.h"

namespace {

// Empty unless the extents x multiply to neq.
jarray arrayOfShape(const jarray& x, int32_t neq) {
  std::vector<int64_t> shape;
  double product = 1;  // exact as far as any neq, and it cannot wrap
  for (int i = 0; i < x.size(); ++i) {
    shape.push_back(x.get<int64_t>(i));
    // A negative extent counts as 0, so that -2 _3 does not pass as a shape for 6 values.
    product *= std::max<double>(shape.back(), 0);
  }
  if (product != neq || x.size() > jarray::MAX_RANK) {
    return x.getEngine()->refuse("x must be a shape for the " + std::to_string(neq) +
                                 " values of a frame");
  }
  return jarray(x.getEngine(), jarray::T_FLOAT, shape);
}

}  // namespace

jarray loadtrjMonad(jarray y) {
  return loadtrjDyad({}, y);
}

jarray loadtrjDyad(jarray x, jarray y) {
  jengine* engine = y.getEngine();
  if (x && (!x.readsAsInteger() || x.rank() > 1)) {
    return refuseValue(x, "x must be a shape, an integer or a list of integers");
  }
  std::string name;
  // A zero byte would end the name early in the system call, and another file would be opened.
  if (y.toString(name) != 0 || name.find('\0') != std::string::npos) {
    return refuseValue(y, "y must be the name of a trajectory file");
  }

  trjfile file;
  const auto refuseFile = [&](const std::string& fault) {
    return engine->refuse("y must name a trajectory, but " + inQuotes(name) + ' ' + fault);
  };
  const auto unreadable = [&] { return refuseFile("cannot be read (" + systemError() + ")"); };
  if (!file.open(name, false)) return refuseFile("cannot be opened (" + systemError() + ")");
  const std::optional<std::string> zeros = file.zeroTail();
  // seek() fails both for a file without frames and after a failed read, and good() tells them
  // apart. It also comes before zeros is used, because a time that could not be read would make
  // that answer worthless.
  if (!file.seek(-1)) return file.good() ? refuseFile("holds no whole frame") : unreadable();
  if (zeros) return refuseFile(*zeros);

  // A frame was found, so neq is at least 1 here.
  jarray state =
      x ? arrayOfShape(x, file.get_neq()) : jarray(engine, jarray::T_FLOAT, {file.get_neq()});
  double time = 0;
  // The state goes straight into the array, and the time is read only to be dropped.
  if (state && !file.read_frame(&time, state.atoms<double>().data())) return unreadable();
  return state;
}
