// A fixture for tests that talk to a real J engine in sentences.
#pragma once

#include <gmock/gmock.h>

#include <sstream>
#include <string>

#include "engine/jengine.h"
#include "harness/scratch.h"

class JFixture : public testing::Test {
 protected:
  JFixture();
  ~JFixture() override;

  // Runs sentences that must succeed.
  void given(std::initializer_list<std::string> sentences);

  jarray value(const std::string& expression);
  std::string text(const std::string& expression);

  // Whether the expression gives the atom 1.
  testing::AssertionResult holds(const std::string& expression);

  // The first line of the message of a sentence that must fail.
  std::string errorOf(const std::string& sentence);

  scratchdir directory;
  std::ostringstream output;
  jengine j;
};
