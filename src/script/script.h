// A script in single-assignment form, and the plans that bring its variables up to date.
//
// Nothing here runs J or prints anything: a plan is a list of texts, and jflow reports back which
// of them have run.
#pragma once

#include <iosfwd>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "script/dirtyset.h"
#include "script/sentence.h"

class script {
 public:
  // The predefined names are version 0 of themselves, defined by an empty sentence 0.
  explicit script(const std::set<std::string>& predefined);

  // Reads the sentences, and adds a warning for each word that is dropped. False if the end of the
  // input cut off the first word of a sentence.
  bool read(std::istream& in, std::vector<std::string>& warnings);

  // Fills allVars, all of it out of date. Call it once, between read() and planning.
  refusal analyse();

  const vartable& variables() const { return allVars; }
  int lineOf(varid v) const { return sentences[allVars[v].definedIn].line(); }

  // The texts that compute what is needed for `wanted` and out of date, in running order.
  const std::vector<text>& plan(varid wanted);

  // The texts that compute the wanted variables from nothing.
  std::vector<text> planFromScratch(std::span<const varid> wanted) const;

  dirtyset dirty;

 private:
  struct savedPlan {
    std::vector<varid> needed;
    std::vector<text> texts;
  };

  refusal findSharedJName() const;
  std::vector<text> textsFor(std::vector<varid> needed) const;

  std::vector<sentence> sentences;
  vartable allVars;

  // From one evaluation to the next the same variables go out of date.
  std::unordered_map<varid, savedPlan> lastPlans;
};
