// Tree stamps: an object's tree stamp is the newest change stamp of it and of everything below
// it, whatever the change and however the tree is rearranged.
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/GameObject.h"
#include "tests/support/TestEngine.h"

namespace fletch::test {
namespace {

TEST(TreeStampTest, ATreeStampIsTheNewestChangeBelowIt) {
  struct Case {
    const char* name;
    std::function<GameObject&(TestEngine&)> change;  // returns the object it changed
    std::vector<const char*> raised;                 // whose tree stamps now equal its stamp
    std::vector<const char*> untouched;
  };
  const Case cases[] = {
      {"a leaf moved",
       [](TestEngine& t) -> GameObject& {
         t.object("Leaf").transform().setPosition({1, 2, 3});
         return t.object("Leaf");
       },
       {"Leaf", "Branch", "Top"},
       {"Other", "Twig"}},
      {"a branch switched off",
       [](TestEngine& t) -> GameObject& {
         t.object("Branch").setActive(false);
         return t.object("Branch");
       },
       {"Branch", "Top"},
       {"Leaf", "Other"}},
      {"a leaf moved to another tree, keeping its local pose",
       [](TestEngine& t) -> GameObject& {
         t.object("Leaf").setParent(&t.object("Other"), false);
         return t.object("Leaf");
       },
       {"Leaf", "Branch", "Top", "Other"},
       {"Twig"}},
      {"a whole tree put under another",
       [](TestEngine& t) -> GameObject& {
         t.object("Top").setParent(&t.object("Other"), false);
         return t.object("Top");
       },
       {"Top", "Other"},
       {"Leaf", "Branch"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestEngine t;
    t.loadJson("Trees", R"({"objects": [
      {"name": "Top", "children": [{"name": "Branch", "children": [{"name": "Leaf"}]},
                                   {"name": "Twig"}]},
      {"name": "Other"}]})");
    t.step();
    uint64_t before = t.object("Top").treeStamp();
    EXPECT_GE(before, t.object("Leaf").changeStamp());
    GameObject& changed = c.change(t);
    EXPECT_GT(changed.changeStamp(), before);
    for (const char* name : c.raised)
      EXPECT_EQ(t.object(name).treeStamp(), changed.changeStamp()) << name;
    for (const char* name : c.untouched)
      EXPECT_LT(t.object(name).treeStamp(), changed.changeStamp()) << name;
  }
}

}  // namespace
}  // namespace fletch::test
