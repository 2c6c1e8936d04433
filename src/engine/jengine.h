// One instance of the J engine, and the only way into it.
//
// It runs sentences, copies nouns in and out, and defines J words whose bodies are native
// functions (natives.cpp tells how J reaches them). Only J's published interface is used, and that
// stays behind pImpl.
#pragma once

#include <iosfwd>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/jarray.h"

class jengine {
 public:
  static constexpr int INFINITE_RANK = 10000;
  static constexpr int DOMAIN_ERROR = 3, LIMIT_ERROR = 10;  // two of J's error numbers
  enum kind { ADVERB = 1, CONJUNCTION = 2, VERB = 3, DYAD = 4 };

  // A native fails by returning the empty jarray, and J then signals an error that names the word
  // and the reason: the one given to refuse(), that of a failed operand, or else that an array
  // could not be allocated. So a native hands on any empty jarray that it meets.
  using verb1 = jarray (*)(jarray y);
  using verb2 = jarray (*)(jarray x, jarray y);

  // An adverb's native applies its operand u through these, valid while it runs: u y and x u y.
  // Given an empty y, operand2 returns the text that identifies u's definition (see keytext.h),
  // or a text of no characters if none can be shown to.
  using operand1 = jarray (*)(jarray y);
  using operand2 = jarray (*)(jarray x, jarray y);
  using adverb1 = jarray (*)(operand1 u1, operand2 u2, jarray y);
  using adverb2 = jarray (*)(operand1 u1, operand2 u2, jarray x, jarray y);

  // Chooses where all engines write J's results and error messages.
  static void bindJ(std::ostream& output);

  jengine();
  ~jengine();

  // False if the sentence fails; J has then written its message.
  bool run(const std::string& sentence);

  // A copy of a noun; empty if the name holds none, or one that is too large.
  jarray get(const std::string& name);

  // Assigns a copy of a plain array to a global name.
  bool set(const std::string& name, const jarray& value);

  // J's error number for the last get() or set(); 0 if it succeeded.
  int lastError() const;

  // These three return false if J rejects the definition. One of monad and dyad may be null.
  bool defineExplicit(const std::string& name, kind, std::string_view text,
                      int monadRank = INFINITE_RANK, int leftRank = INFINITE_RANK,
                      int rightRank = INFINITE_RANK);
  bool defineVerb(const std::string& name, verb1 monad, verb2 dyad, int monadRank = INFINITE_RANK,
                  int leftRank = INFINITE_RANK, int rightRank = INFINITE_RANK);
  bool defineAdverb(const std::string& name, adverb1 monad, adverb2 dyad);

  // The names that those three have defined.
  std::set<std::string> nativeNames() const;
  bool isNative(const std::string& name) const;

  // Gives the running native its reason to fail, and the empty jarray to return.
  jarray refuse(std::string reason);

 private:
  struct Impl;

  static void outputCallback(void* instance, int kind, const char* text);
  static jarray operandMonad(jarray y);
  static jarray operandDyad(jarray x, jarray y);

  std::unique_ptr<Impl> pImpl;
};
