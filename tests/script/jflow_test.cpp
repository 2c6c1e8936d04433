/*
 * Checks that a jflow runs the sentences that a name needs and ends the process with code 9 when
 * it cannot give a value.
 */
#include "script/jflow.h"

#include <gmock/gmock.h>

#include <sstream>

namespace {

using testing::ElementsAre;
using testing::ExitedWithCode;

void load(jflow& flow, const std::string& source) {
  std::istringstream in(source);
  ASSERT_TRUE(flow.load(in));
}

TEST(JFlow, SetsTheFirstVersionAndGetsTheLatest) {
  jflow flow;
  load(flow, "x =: 1\nunused =: 1 + 'a'\nx =: 10 * x\nx =: x + 2\n");
  EXPECT_THAT(flow.compute({"x"}), ElementsAre("x =: 1 ", "x1 =: 10 * x ", "x2 =: x1 + 2 "));
  EXPECT_EQ(flow.get("x").get<int>(0), 12);

  ASSERT_TRUE(flow.set("x", jarray::scalar(&flow, jarray::T_INT, 5)));
  EXPECT_EQ(flow.computeAll().size(), 4u);
  EXPECT_THAT(flow.compute({}), ElementsAre());
  // Setting replaces the first version and getting reads the last: 10 * 5 + 2 = 52.
  EXPECT_EQ(flow.get("x").get<int>(0), 52);

  EXPECT_TRUE(flow.set("other", jarray(&flow, "text")));
  EXPECT_EQ(flow.jengine::get("other"), jarray(&flow, "text"));
}

TEST(JFlow, NeverGivesAStaleValue) {
  jflow flow;
  load(flow, "x =: 0\n\ny =: x { 5 6\n");
  EXPECT_EQ(flow.get("y").get<int>(0), 5);
  flow.set("x", jarray::scalar(&flow, jarray::T_INT, 2));
  // Index 2 is outside the list 5 6, and the earlier value 5 must not come back. The exit happens
  // in a child process, so the flow can be used again below.
  EXPECT_EXIT(flow.get("y"), ExitedWithCode(9), "index error.*script line 3 failed");
  EXPECT_EXIT(flow.get("z"), ExitedWithCode(9), "does not assign \"z\"");
}

}  // namespace
