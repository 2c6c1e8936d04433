// A J engine that knows the words of the library.
#pragma once

#include "harness/jfixture.h"
#include "verbs/library.h"

class Words : public JFixture {
 protected:
  Words() { defineLibrary(j); }

  // Whether two expressions have the same shape and differ nowhere by more than the tolerance.
  testing::AssertionResult near(const std::string& actual, const std::string& expected,
                                const std::string& tolerance) {
    return holds("(" + actual + ") (-:&$ *. " + tolerance + " >: >./@,@:|@:-) " + expected)
           << "the value is " << value(actual);
  }
};
