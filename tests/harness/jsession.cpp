/*
 * Runs J sentences for a test and keeps what the engine prints, so that a failed expectation can
 * show it. The constructor binds J's output to the fixture's stream. The destructor must bind it
 * elsewhere, because the binding is not tied to one engine object and would otherwise outlast that
 * stream.
 */
#include "harness/jsession.h"

#include <iostream>

JSession::JSession() {
  jengine::bindJ(output);
}

JSession::~JSession() {
  jengine::bindJ(std::cerr);
}

void JSession::given(std::initializer_list<std::string> sentences) {
  for (const std::string& sentence : sentences) {
    EXPECT_TRUE(j.run(sentence)) << sentence << '\n' << output.str();
  }
}

jarray JSession::value(const std::string& expression) {
  // Drops what earlier sentences printed, so that a failure shows the output of this one.
  output.str("");
  return j.run("testValue =: " + expression) ? j.get("testValue") : jarray();
}

std::string JSession::text(const std::string& expression) {
  std::string result;
  EXPECT_EQ(value(expression).toString(result), 0) << expression << '\n' << output.str();
  return result;
}

testing::AssertionResult JSession::holds(const std::string& expression) {
  const jarray result = value(expression);
  if (result.isReal() && result.rank() == 0 && result.get<double>(0) == 1) {
    return testing::AssertionSuccess();
  }
  return testing::AssertionFailure() << expression << " gives " << result << '\n' << output.str();
}

std::string JSession::errorOf(const std::string& sentence) {
  output.str("");
  EXPECT_FALSE(j.run(sentence)) << sentence;
  return output.str().substr(0, output.str().find('\n'));
}
