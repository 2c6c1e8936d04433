/*
 * Connects the tests to J and captures what it prints. Sentences run in the fixture's engine, and
 * results come back through the J name testValue, which each evaluation overwrites.
 */
#include "harness/jfixture.h"

#include <iostream>

JFixture::JFixture() {
  jengine::bindJ(output);
}

JFixture::~JFixture() {
  // The captured stream is about to be destroyed, so J must not keep writing to it.
  jengine::bindJ(std::cerr);
}

void JFixture::given(std::initializer_list<std::string> sentences) {
  for (const std::string& sentence : sentences) {
    EXPECT_TRUE(j.run(sentence)) << sentence << '\n' << output.str();
  }
}

// Clears earlier output, so that a failure message shows only this evaluation. A failed sentence
// gives the empty array.
jarray JFixture::value(const std::string& expression) {
  output.str("");
  return j.run("testValue =: " + expression) ? j.get("testValue") : jarray();
}

std::string JFixture::text(const std::string& expression) {
  std::string result;
  EXPECT_EQ(value(expression).toString(result), 0) << expression << '\n' << output.str();
  return result;
}

testing::AssertionResult JFixture::holds(const std::string& expression) {
  const jarray result = value(expression);
  // Only a single 1 counts: a list of ones fails.
  if (result.isReal() && result.rank() == 0 && result.get<double>(0) == 1) {
    return testing::AssertionSuccess();
  }
  return testing::AssertionFailure() << expression << " gives " << result << '\n' << output.str();
}

std::string JFixture::errorOf(const std::string& sentence) {
  output.str("");
  EXPECT_FALSE(j.run(sentence)) << sentence;
  // Without a newline, find gives npos and the whole output is kept.
  return output.str().substr(0, output.str().find('\n'));
}
