// The private state of a jengine, shared by jengine.cpp and natives.cpp.
#pragma once

#include <functional>
#include <vector>

#include "engine/japi.h"
#include "engine/jengine.h"
#include "engine/keytext.h"

struct jengine::Impl {
  // One valence of a natively defined word. A monad ignores x.
  struct native {
    std::string name;
    bool dyadic;
    std::function<jarray(jarray x, jarray y)> body;
  };

  // A native that is running. x, y and r stand for the locals of its J definition.
  struct call {
    jarray x, y, r;
    jarray handed;  // what J fetches next from the native
    std::string reason;
    std::string operandMessage;
  };

  struct freeInstance {
    void operator()(void* instance) const { JFree(instance); }
  };

  explicit Impl(jengine* owner);
  ~Impl();

  // J's callbacks carry nothing but their instance.
  static Impl& of(void* instance);
  static int nativeCallback(void* instance, int selector, void* y, void** result);

  // Takes the result of JGetM or JSetM.
  bool succeeds(int error);

  std::string addNative(const std::string& name, bool dyadic,
                        std::function<jarray(jarray, jarray)> body);
  bool callNative(size_t index);
  bool runBody(const native& word, call& running);
  bool assignLocal(const std::string& name, const jarray& value);
  jarray applyOperand(const jarray& x, const jarray& y);
  jarray evaluate(const std::string& expression);
  bool operandIsFixable();
  jarray operandText();
  void* copyIntoJ(const jarray& array);

  jengine* je;
  std::unique_ptr<void, freeInstance> instance;
  int lastError = 0;
  linearTexts nativeTexts;
  std::vector<native> natives;
  std::vector<call*> calls;  // innermost last
  std::string failure;       // the message of the native that failed last
};
