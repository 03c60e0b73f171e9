#pragma once
// Fixes the regional separators for a test and restores the system's afterwards.
#include "platform/util/Runtime.h"

#include <gtest/gtest.h>

class EnglishRegion : public ::testing::Test {
 protected:
  void SetUp() override { vbrt::SetRegionalSeparators(u'.', u','); }
};

class SpanishRegion : public ::testing::Test {
 protected:
  void SetUp() override { vbrt::SetRegionalSeparators(u',', u'.'); }
};

// Runs the body under both settings.
template <typename F>
void UnderBothRegions(F body) {
  for (auto [dec, grp] : {std::pair{u'.', u','}, std::pair{u',', u'.'}}) {
    vbrt::SetRegionalSeparators(dec, grp);
    SCOPED_TRACE(dec == u',' ? "decimal comma" : "decimal point");
    body();
  }
  vbrt::ResetRegionalSeparators();
}
