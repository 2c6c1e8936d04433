// J words with native bodies.
//
// J calls the front end for every 11!:n, and n selects the native. Each valence of a native word
// is an explicit definition of two lines:
//
//   11!:n :: ((13!:8&3)@(11!:0)) '' [ y
//   r
//
// While the callback runs, JGetM and JDo see that definition's locals. So the native reads its
// arguments from x and y, applies its operand with a sentence like r =. u. y, and leaves its result
// in r. If it fails, the first line fetches the message from 11!:0 and signals it as a J error.
// (y is mentioned there because J would not wait for the arguments of an adverb that names none.)
//
// Two traps: JSetM assigns a global even here, so locals are assigned by a sentence that fetches
// the value from 11!:1; and JGetM of a name without a value leaves an error pending.

#include <algorithm>
#include <new>

#include "engine/jengine_impl.h"

namespace {

enum selector { FAILURE_MESSAGE = 0, HANDED_ARRAY = 1, FIRST_NATIVE = 2 };

// What the callback returns, in place of an error number, when it has a result.
constexpr int HAS_RESULT = -1;

constexpr const char* NO_ROOM = "an array is larger than 2147483647 bytes, or memory has run out";

std::string foreign(size_t selector) {
  return "11!:" + std::to_string(selector);
}

// J's messages begin with a bar, and go on with the sentence that failed.
std::string firstLine(std::string_view message) {
  if (message.starts_with('|')) message.remove_prefix(1);
  return std::string(message.substr(0, message.find('\n')));
}

}  // namespace

bool jengine::defineVerb(const std::string& name, verb1 monad, verb2 dyad, int monadRank,
                         int leftRank, int rightRank) {
  std::string text;
  if (monad) text += pImpl->addNative(name, false, [=](jarray, jarray y) { return monad(y); });
  if (monad && dyad) text += ":\n";
  if (dyad) text += pImpl->addNative(name, true, dyad);
  return defineExplicit(name, monad ? VERB : DYAD, text, monadRank, leftRank, rightRank);
}

bool jengine::defineAdverb(const std::string& name, adverb1 monad, adverb2 dyad) {
  std::string text = pImpl->addNative(
      name, false, [=](jarray, jarray y) { return monad(operandMonad, operandDyad, y); });
  text += ":\n";
  text += pImpl->addNative(
      name, true, [=](jarray x, jarray y) { return dyad(operandMonad, operandDyad, x, y); });
  return defineExplicit(name, ADVERB, text);
}

jarray jengine::refuse(std::string reason) {
  assert(!pImpl->calls.empty());
  pImpl->calls.back()->reason = std::move(reason);
  return {};
}

jarray jengine::operandMonad(jarray y) {
  return y.getEngine()->pImpl->applyOperand({}, y);
}

jarray jengine::operandDyad(jarray x, jarray y) {
  Impl& engine = *x.getEngine()->pImpl;
  return y ? engine.applyOperand(x, y) : engine.operandText();
}

// Returns the lines of the valence.
std::string jengine::Impl::addNative(const std::string& name, bool dyadic,
                                     std::function<jarray(jarray, jarray)> body) {
  const std::string entry = foreign(FIRST_NATIVE + natives.size());
  natives.push_back({name, dyadic, std::move(body)});
  return entry + " :: ((13!:8&3)@(" + foreign(FAILURE_MESSAGE) + ")) '' [ y\nr\n";
}

int jengine::Impl::nativeCallback(void* instance, int selector, void*, void** result) {
  Impl& engine = of(instance);
  jarray value;
  if (selector == FAILURE_MESSAGE) {
    value = jarray(engine.je, engine.failure);
  } else if (selector == HANDED_ARRAY) {
    if (!engine.calls.empty()) value = std::move(engine.calls.back()->handed);
  } else if (engine.callNative(selector - FIRST_NATIVE)) {
    value = jarray(engine.je, "");
  }
  if (!value.isPlain()) return DOMAIN_ERROR;
  *result = engine.copyIntoJ(value);
  return *result ? HAS_RESULT : LIMIT_ERROR;
}

void* jengine::Impl::copyIntoJ(const jarray& array) {
  int64_t* copy = Jga(instance.get(), array.type(), array.size(), array.rank(), array.shape());
  if (copy) std::ranges::copy(array.atoms<char>(), reinterpret_cast<char*>(copy) + copy[0]);
  return copy;
}

bool jengine::Impl::callNative(size_t index) {
  if (index >= natives.size()) return false;
  call running;
  calls.push_back(&running);
  const bool succeeded = runBody(natives[index], running);
  calls.pop_back();
  if (!succeeded) {
    failure = natives[index].name + ": " + (running.reason.empty() ? NO_ROOM : running.reason);
  }
  return succeeded;
}

bool jengine::Impl::runBody(const native& word, call& running) {
  running.y = je->get("y");
  if (word.dyadic) running.x = je->get("x");
  if (!running.y || (word.dyadic && !running.x)) return false;
  try {
    return assignLocal("r", word.body(running.x, running.y));
  } catch (const std::bad_alloc&) {
    return false;  // it must not unwind through J
  }
}

bool jengine::Impl::assignLocal(const std::string& name, const jarray& value) {
  if (!value) return false;
  call& running = *calls.back();
  const auto assignFrom = [&](const std::string& source) {
    return je->run(name + " =. " + source);
  };
  if (value.isPlain()) {
    running.handed = value;
    return assignFrom(foreign(HANDED_ARRAY) + " ''");
  }
  if (value.sharesBlockWith(running.x)) return assignFrom("x");
  if (value.sharesBlockWith(running.y)) return assignFrom("y");
  assert(value.sharesBlockWith(running.r));  // the only other value that J still holds
  return assignFrom("r");
}

jarray jengine::Impl::applyOperand(const jarray& x, const jarray& y) {
  if ((x && !assignLocal("left", x)) || !assignLocal("right", y)) return {};
  // Unlike u, u. looks its names up where the caller stands, so these locals capture none.
  return evaluate(x ? "left u. right" : "u. right");
}

jarray jengine::Impl::evaluate(const std::string& expression) {
  call& running = *calls.back();
  running.operandMessage.clear();
  if (const int error = JDo(instance.get(), ("r =. " + expression).c_str())) {
    const char* errorClass = "an error";
    JErrorTextM(instance.get(), error, &errorClass);
    const std::string detail = firstLine(running.operandMessage);
    return je->refuse("the operand failed with " + std::string(errorClass) +
                      (detail.empty() ? "" : " (" + detail + ")"));
  }
  return running.r = je->get("r");
}

// Whether f. fills in every name of the operand, and each with the definition that would run.
bool jengine::Impl::operandIsFixable() {
  const auto holds = [this](const std::string& claim) {
    const jarray verdict = evaluate(claim);
    return verdict && verdict.get<int>(0) == 1;
  };
  // As v. it runs where the caller stands, and sees the caller's locals.
  je->run("v =. 5!:1@(#~ 0 <: 4!:0)");
  return holds("_ > v. namedepth_durvo_ 5!:1 <'u'") &&
         holds("0 = v. namedepth_durvo_ u. f. 1 : '5!:1 <''u'''");
}

jarray jengine::Impl::operandText() {
  if (!operandIsFixable()) return jarray(je, "");
  // With tolerant comparison J writes a list that is nearly a progression as that progression.
  je->run("tolerance =. 9!:18 ''");
  je->run("quiet =. 9!:19 ] 0");
  const jarray fixed = evaluate("u. f. 1 : '5!:5 <''u'''");
  je->run("quiet =. 9!:19 tolerance");
  std::string linear;
  return fixed.toString(linear) == 0 ? jarray(je, keyText(linear, nativeTexts)) : jarray();
}
