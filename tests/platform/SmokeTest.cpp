/*
 * Loads a scene without objects and checks that it becomes current.
 */
#include <gtest/gtest.h>
#include "tests/support/TestEngine.h"
TEST(Smoke, EmptyScene) {
  fletch::test::TestEngine t;
  t.loadJson("Empty", R"({"objects": []})");
  EXPECT_EQ(t.scene().name(), "Empty");
}
