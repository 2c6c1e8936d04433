/*
 * Starts an instance of J, runs sentences in it and copies nouns in and out. J's callbacks bring
 * only the instance handle, so a map shared by all engines leads from it back to the jengine; the
 * output stream is shared as well. get() and set() pass J's error number through succeeds(), which
 * keeps it for lastError(), whereas run() leaves that number alone. A word is defined by a
 * sentence that carries its body as character codes, and J's own text of it is then read back into
 * nativeTexts.
 */
#include "engine/jengine.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>

#include "engine/jengine_impl.h"
#include "support/fatal.h"

namespace {

constexpr int OUTPUT_ERROR = 2;
constexpr int OUTPUT_EXIT = 5;
constexpr intptr_t CONSOLE_MODE = 3;

std::ostream* jOutput = &std::cerr;
std::map<void*, jengine*> engines;

constexpr std::string_view NAMEDEPTH =
#include "namedepth.ijs.inc"
    ;

// As character codes any text fits into one sentence, quotes and line ends included.
std::string definition(const std::string& name, jengine::kind kind, std::string_view text) {
  // For the name f, the kind VERB and a text of y and a line end, the sentence is f=: 3 : ( 121
  // 10{ a.), which picks the characters out of J's alphabet a. by number.
  std::string sentence = name + "=: " + std::to_string(kind) + " : (";
  for (unsigned char c : text) sentence += ' ' + std::to_string(c);
  return sentence + "{ a.)";
}

std::string rankText(int rank) {
  if (rank == jengine::INFINITE_RANK) return "_";
  std::string text = std::to_string(rank);
  if (rank < 0) text[0] = '_';
  return text;
}

// J reads one rank as all three, two as left and right with the monad taking the right one, and
// three as monad, left and right. So 1, 0, 1 becomes " 0 1, while 2, 0, 1 needs " 2 0 1.
std::string rankPhrase(int monad, int left, int right) {
  if (monad == right && left == right) {
    return right == jengine::INFINITE_RANK ? "" : " \" " + rankText(right);
  }
  const std::string dyad = rankText(left) + ' ' + rankText(right);
  return " \" " + (monad == right ? dyad : rankText(monad) + ' ' + dyad);
}

}  // namespace

std::string jLibraryFolder() {
  Dl_info library{};
  if (!dladdr(dlsym(RTLD_NEXT, "JInit2"), &library)) return {};
  return std::filesystem::path(library.dli_fname).parent_path();
}

jengine::Impl::Impl(jengine* owner) : je(owner), instance(JInit2(jLibraryFolder().c_str())) {
  if (!instance) {
    std::cerr << "Fatal error initializing J engine.";
    std::exit(EXIT_FATAL);
  }
  engines[instance.get()] = owner;
  void* callbacks[] = {reinterpret_cast<void*>(outputCallback),
                       reinterpret_cast<void*>(nativeCallback), nullptr, nullptr,
                       reinterpret_cast<void*>(CONSOLE_MODE)};
  JSM(instance.get(), callbacks);
}

jengine::Impl::~Impl() {
  // The members are destroyed after this body, so the handle leaves the map before J frees it.
  engines.erase(instance.get());
}

jengine::Impl& jengine::Impl::of(void* instance) {
  return *engines.at(instance)->pImpl;
}

bool jengine::Impl::succeeds(int error) {
  lastError = error;
  // The error stays pending, and JSetM would report it as its own, until a sentence has run.
  if (error != 0) je->run("0 0 $ 0");
  return error == 0;
}

void jengine::bindJ(std::ostream& output) {
  jOutput = &output;
}

jengine::jengine() : pImpl(std::make_unique<Impl>(this)) {
  // Sentences can run only from here on, since of() goes through pImpl, which is still null while
  // Impl's constructor runs.
  run(definition("namedepth_durvo_", ADVERB, NAMEDEPTH));
}

jengine::~jengine() = default;

void jengine::outputCallback(void* instance, int kind, const char* text) {
  // For this kind the pointer itself holds the exit status. The test must precede the null check,
  // because status 0 looks like a null pointer.
  if (kind == OUTPUT_EXIT) std::exit(static_cast<int>(reinterpret_cast<intptr_t>(text)));
  if (!text) return;
  if (kind == OUTPUT_ERROR) {
    // J offers its debugger, which lives in the standard library that is not loaded.
    if (std::string_view(text).starts_with("Press ENTER to inspect")) return;
    // An operand's error becomes part of its adverb's, which the script may yet catch.
    if (const auto& calls = Impl::of(instance).calls; !calls.empty()) {
      calls.back()->operandMessage = text;
      return;
    }
  }
  *jOutput << text << std::flush;
}

bool jengine::run(const std::string& sentence) {
  // After an error J would take a blank sentence as a request for its debugger.
  if (sentence.find_first_not_of(" \t") == std::string::npos) return true;
  return JDo(pImpl->instance.get(), sentence.c_str()) == 0;
}

jarray jengine::get(const std::string& name) {
  int64_t type = 0, rank = 0;
  const int64_t* shape = nullptr;
  const void* atoms = nullptr;
  const int error = JGetM(pImpl->instance.get(), name.c_str(), &type, &rank, &shape, &atoms);
  if (!pImpl->succeeds(error)) return {};
  const auto code = static_cast<int>(type);
  if (jarray::itemSize(code) == 0) return jarray::token(this, code);

  jarray copy(this, code, rank, shape);
  if (!copy) {
    // JGetM has succeeded and lastError is 0 by now, so an array that could not be made has to be
    // recorded here.
    pImpl->lastError = LIMIT_ERROR;
    return copy;
  }
  const std::span<char> bytes = copy.atoms<char>();
  std::copy_n(static_cast<const char*>(atoms), bytes.size(), bytes.data());
  return copy;
}

bool jengine::set(const std::string& name, const jarray& value) {
  if (!value.isPlain()) {
    pImpl->lastError = DOMAIN_ERROR;
    return false;
  }
  int64_t type = value.type(), rank = value.rank();
  const int64_t* shape = value.shape();
  const void* atoms = value.atoms<char>().data();
  return pImpl->succeeds(JSetM(pImpl->instance.get(), name.c_str(), &type, &rank, &shape, &atoms));
}

int jengine::lastError() const {
  return pImpl->lastError;
}

bool jengine::defineExplicit(const std::string& name, kind kind, std::string_view text,
                             int monadRank, int leftRank, int rightRank) {
  if (!run(definition(name, kind, text) + rankPhrase(monadRank, leftRank, rightRank))) return false;

  // In a locale of our own, where it overwrites no name of the user's.
  const std::string temporaryName = "temporaryname_durvo_";
  // keyText() looks for this text inside J's text of an operand, so it has to be J's own wording
  // and not the text passed in.
  run(temporaryName + " =: 5!:5 <'" + name + "'");
  std::string linear;
  get(temporaryName).toString(linear);
  pImpl->nativeTexts.emplace(name, linear);
  return true;
}

std::set<std::string> jengine::nativeNames() const {
  std::set<std::string> names;
  for (const auto& [name, text] : pImpl->nativeTexts) names.insert(name);
  return names;
}

bool jengine::isNative(const std::string& name) const {
  return pImpl->nativeTexts.contains(name);
}
