// Look-ups scripts make every frame (components by kind, objects by tag, world places) keep
// their answers between calls: a kept answer must follow every change that makes it wrong.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/core/SceneLookup.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "tests/support/TestEngine.h"

namespace fletch::test {
namespace {

TEST(Lookup, AComponentAddedAfterALookupIsFoundByItsKindAndItsBaseKinds) {
  TestEngine t;
  GameObject& o = t.scene().createObject("o");
  EXPECT_EQ(o.getComponent<Collider>(), nullptr);
  EXPECT_EQ(o.getComponent<BoxCollider>(), nullptr);
  BoxCollider& box = o.addComponent<BoxCollider>();
  EXPECT_EQ(o.getComponent<BoxCollider>(), &box);
  EXPECT_EQ(o.getComponent<Collider>(), &box);
  EXPECT_EQ(o.getComponent<Rigidbody>(), nullptr);
  Rigidbody& body = o.addComponent<Rigidbody>();
  EXPECT_EQ(o.getComponent<Rigidbody>(), &body);
  // The first of a kind stays the answer when a second one comes.
  o.addComponent<BoxCollider>();
  EXPECT_EQ(o.getComponent<Collider>(), &box);
  EXPECT_EQ(o.getComponents<Collider>().size(), 2u);
}

TEST(Lookup, ComponentsOfAClassInTheOrderAddedSwitchedOnOrNotTillTheirObjectsGo) {
  TestEngine t;
  GameObject& a = t.scene().createObject("a");
  GameObject& b = t.scene().createObject("b");
  GameObject& c = t.scene().createObject("c");
  BoxCollider& onC = c.addComponent<BoxCollider>();
  BoxCollider& onA = a.addComponent<BoxCollider>();
  b.addComponent<SphereCollider>();
  BoxCollider& onB = b.addComponent<BoxCollider>();
  b.setActive(false);
  EXPECT_EQ(t.scene().componentsOf<BoxCollider>(), (std::vector<BoxCollider*>{&onC, &onA, &onB}));
  EXPECT_EQ(t.scene().componentsOf<SphereCollider>().size(), 1u);
  EXPECT_TRUE(t.scene().componentsOf<Collider>().empty()) << "the exact class only";
  t.scene().destroyNow(a);
  EXPECT_EQ(t.scene().componentsOf<BoxCollider>(), (std::vector<BoxCollider*>{&onC, &onB}));
  t.step();
  EXPECT_EQ(t.scene().componentsOf<BoxCollider>(), (std::vector<BoxCollider*>{&onC, &onB}));
}

TEST(Lookup, ByTagTheFirstSwitchedOnObjectInCreationOrderThroughRetagsAndRemovals) {
  // Objects a, b, c are made in that order; each step changes one and says which object a
  // look-up for "enemy" finds afterwards (and how many carry it, switched on).
  struct Step {
    const char* object;
    const char* change;  // "tag:NAME", "off", "on", "remove"
    const char* found;   // "" for none
    size_t count;
  } steps[] = {
      {"c", "tag:enemy", "c", 1}, {"a", "tag:enemy", "a", 2}, {"b", "tag:enemy", "a", 3},
      {"a", "off", "b", 2},       {"a", "on", "a", 3},        {"a", "tag:Player", "b", 2},
      {"b", "remove", "c", 1},    {"a", "tag:enemy", "a", 2}, {"c", "tag:Untagged", "a", 1},
      {"a", "remove", "", 0},
  };
  TestEngine t;
  std::map<std::string, Ref<GameObject>> objects;
  for (const char* name : {"a", "b", "c"}) objects[name] = &t.scene().createObject(name);
  int i = 0;
  for (const auto& s : steps) {
    GameObject& o = *objects[s.object];
    std::string change = s.change;
    if (change.rfind("tag:", 0) == 0) o.setTag(change.substr(4));
    if (change == "off") o.setActive(false);
    if (change == "on") o.setActive(true);
    if (change == "remove") t.scene().destroyNow(o);
    for (int swept = 0; swept < 2; ++swept) {
      GameObject* found = t.scene().findWithTag("enemy");
      EXPECT_EQ(found ? found->name() : "", s.found) << "step " << i << ", swept " << swept;
      EXPECT_EQ(t.scene().findAllWithTag("enemy").size(), s.count) << "step " << i;
      t.step();  // the removal's sweep; nothing else changes
    }
    ++i;
  }
}

TEST(Lookup, AKeptLookupByTagOrNameAnswersAsAFreshOneAfterEveryChange) {
  // "target" objects tagged "enemy" come and go; after each change the kept look-ups (asked
  // before it, so they hold an answer) must name what a fresh look-up finds, and never an
  // object that was removed, before its sweep or after.
  using Change = void (*)(TestEngine&);
  struct Step {
    const char* what;
    Change change;
  } steps[] = {
      {"the first is removed", [](TestEngine& t) { t.scene().destroyNow(t.object("target")); }},
      {"another of the name is made",
       [](TestEngine& t) { t.scene().createObject("target").setTag("enemy"); }},
      {"the frame's sweep frees the removed one", [](TestEngine& t) { t.step(); }},
      {"it is switched off", [](TestEngine& t) { t.object("target").setActive(false); }},
      {"it is switched on", [](TestEngine& t) { t.scene().objects().back()->setActive(true); }},
      {"its parent is switched off",
       [](TestEngine& t) {
         GameObject& holder = t.scene().createObject("holder");
         t.object("target").setParent(&holder);
         holder.setActive(false);
       }},
      {"a switched-on one is made", [](TestEngine& t) { t.scene().createObject("target"); }},
      {"it is tagged", [](TestEngine& t) { t.object("target").setTag("enemy"); }},
      {"it is renamed", [](TestEngine& t) { t.object("target").setName("other"); }},
      {"the other is named back", [](TestEngine& t) { t.object("other").setName("target"); }},
      {"it is tagged otherwise", [](TestEngine& t) { t.object("target").setTag("Player"); }},
      {"the holder is switched on", [](TestEngine& t) { t.scene().objects()[1]->setActive(true); }},
      {"the scene is loaded anew",
       [](TestEngine& t) {
         t.loadJson("Again", R"({"objects": [
         {"name": "target", "tag": "enemy"}]})");
       }},
  };
  TestEngine t;
  t.loadJson("Targets", R"({"objects": [{"name": "target", "tag": "enemy"}]})");
  SceneLookup byTag = SceneLookup::tag("enemy");
  SceneLookup byName = SceneLookup::name("target");
  // Every new object carries this tag from the start.
  SceneLookup untagged = SceneLookup::tag("Untagged");
  std::vector<Ref<GameObject>> removed;
  for (const auto& s : steps) {
    SCOPED_TRACE(s.what);
    byTag.in(t.scene());
    byName.in(t.scene());
    untagged.in(t.scene());
    for (const auto& o : t.scene().objects())
      if (o->isGone()) removed.push_back(o.get());
    s.change(t);
    for (const auto& o : t.scene().objects())
      if (o->isGone()) removed.push_back(o.get());
    EXPECT_EQ(byTag.in(t.scene()), t.scene().findWithTag("enemy"));
    EXPECT_EQ(byName.in(t.scene()), t.scene().find("target"));
    EXPECT_EQ(untagged.in(t.scene()), t.scene().findWithTag("Untagged"));
    for (const Ref<GameObject>& r : removed) {
      EXPECT_TRUE(r.empty());
      EXPECT_NE(byTag.in(t.scene()), r.rawUnchecked());
      EXPECT_NE(byName.in(t.scene()), r.rawUnchecked());
      EXPECT_NE(untagged.in(t.scene()), r.rawUnchecked());
    }
  }
}

TEST(Lookup, TheMainCameraFollowsCamerasSwitchedRetaggedAddedAndRemoved) {
  TestEngine t;
  t.loadJson("Cameras", R"({"objects": [
    {"name": "First", "tag": "MainCamera", "components": [{"type": "Camera"}]},
    {"name": "Second", "tag": "MainCamera", "components": [{"type": "Camera"}]}]})");
  auto mainName = [&] {
    Camera* c = Camera::main(t.scene());
    return c ? c->gameObject().name() : std::string();
  };
  EXPECT_EQ(mainName(), "First");
  t.object("First").need<Camera>().setEnabled(false);
  EXPECT_EQ(mainName(), "Second");
  t.object("First").need<Camera>().setEnabled(true);
  EXPECT_EQ(mainName(), "First");
  t.object("First").setTag("Untagged");
  EXPECT_EQ(mainName(), "Second");
  t.scene().destroyNow(t.object("Second"));
  EXPECT_EQ(mainName(), "");
  GameObject& third = t.scene().createObject("Third");
  third.setTag("MainCamera");
  EXPECT_EQ(mainName(), "") << "no camera on it yet";
  third.addComponent<Camera>();
  EXPECT_EQ(mainName(), "Third");
  t.step();
  t.loadJson("Other", R"({"objects": [
    {"name": "Fourth", "tag": "MainCamera", "components": [{"type": "Camera"}]}]})");
  EXPECT_EQ(mainName(), "Fourth");
}

TEST(Lookup, WhetherAnObjectIsOnFollowsEverySwitchParentAndRemovalOnItsChain) {
  // A chain root > mid > leaf and a spare parent; each step changes one thing and says which of
  // the three are on. Each is asked before the change too, so a kept answer would show.
  using Change = void (*)(Scene&, GameObject * *o);
  struct Step {
    const char* what;
    Change change;
    bool root, mid, leaf;
  } steps[] = {
      {"as made", [](Scene&, GameObject**) {}, true, true, true},
      {"mid off", [](Scene&, GameObject** o) { o[1]->setActive(false); }, true, false, false},
      {"leaf under the spare", [](Scene&, GameObject** o) { o[2]->setParent(o[3]); }, true, false,
       true},
      {"the spare off", [](Scene&, GameObject** o) { o[3]->setActive(false); }, true, false, false},
      {"leaf back under mid, mid on",
       [](Scene&, GameObject** o) {
         o[2]->setParent(o[1]);
         o[1]->setActive(true);
       },
       true, true, true},
      {"root off", [](Scene&, GameObject** o) { o[0]->setActive(false); }, false, false, false},
      {"root on", [](Scene&, GameObject** o) { o[0]->setActive(true); }, true, true, true},
      {"mid removed", [](Scene& s, GameObject** o) { s.destroyNow(*o[1]); }, true, false, false},
  };
  TestEngine t;
  GameObject* o[4];
  o[0] = &t.scene().createObject("root");
  o[1] = &t.scene().createObject("mid", o[0]);
  o[2] = &t.scene().createObject("leaf", o[1]);
  o[3] = &t.scene().createObject("spare");
  for (const auto& s : steps) {
    SCOPED_TRACE(s.what);
    for (int i = 0; i < 3; ++i) o[i]->activeInHierarchy();
    s.change(t.scene(), o);
    EXPECT_EQ(o[0]->activeInHierarchy(), s.root);
    EXPECT_EQ(o[1]->activeInHierarchy(), s.mid);
    EXPECT_EQ(o[2]->activeInHierarchy(), s.leaf);
  }
}

TEST(Lookup, AWorldPlaceReadBeforeAChangeAnywhereOnItsChainIsReadAnewAfterIt) {
  // Two like chains (root, mid, leaf): the first is read before each change, the second only
  // after it, so a kept place that missed the change would differ from the fresh one.
  struct Chain {
    GameObject *root, *mid, *leaf;
  };
  using Change = void (*)(Chain&, GameObject & elsewhere);
  struct Case {
    const char* what;
    Change change;
  } cases[] = {
      {"root moves",
       [](Chain& c, GameObject&) {
         c.root->transform().setPosition({3, -2, 1});
       }},
      {"root turns",
       [](Chain& c, GameObject&) {
         c.root->transform().setEulerAngles({0, 0, 40});
       }},
      {"root grows",
       [](Chain& c, GameObject&) {
         c.root->transform().setLocalScale({2, 3, 1});
       }},
      {"mid moves",
       [](Chain& c, GameObject&) {
         c.mid->transform().translate({1, 1, 0});
       }},
      {"leaf turns",
       [](Chain& c, GameObject&) {
         c.leaf->transform().rotate({0, 0, 15});
       }},
      {"mid changes parent", [](Chain& c, GameObject& e) { c.mid->setParent(&e, false); }},
      {"root gets a parent", [](Chain& c, GameObject& e) { c.root->setParent(&e, false); }},
  };
  for (const auto& k : cases) {
    TestEngine t;
    GameObject& elsewhere = t.scene().createObject("elsewhere");
    elsewhere.transform().setPosition({-5, 7, 0});
    elsewhere.transform().setEulerAngles({0, 0, -25});
    auto make = [&] {
      Chain c{&t.scene().createObject("root"), nullptr, nullptr};
      c.mid = &t.scene().createObject("mid", c.root);
      c.leaf = &t.scene().createObject("leaf", c.mid);
      c.root->transform().setPosition({1, 2, 0});
      c.mid->transform().setLocalPosition({0, 1, 0});
      c.mid->transform().setEulerAngles({0, 0, 30});
      c.leaf->transform().setLocalPosition({2, 0, 0});
      return c;
    };
    Chain read = make(), fresh = make();
    glm::mat4 before = read.leaf->transform().localToWorld();
    read.leaf->transform().inverseTransformPoint({0, 0, 0});
    k.change(read, elsewhere);
    k.change(fresh, elsewhere);
    EXPECT_EQ(read.leaf->transform().position(), fresh.leaf->transform().position()) << k.what;
    EXPECT_NE(read.leaf->transform().localToWorld(), before) << k.what;
    EXPECT_EQ(read.leaf->transform().rotation(), fresh.leaf->transform().rotation()) << k.what;
    EXPECT_EQ(read.leaf->transform().inverseTransformPoint({4, 4, 0}),
              fresh.leaf->transform().inverseTransformPoint({4, 4, 0}))
        << k.what;
    // Setting a world place goes through the parent's inverse, which must be fresh too.
    read.leaf->transform().setPosition({9, 9, 0});
    fresh.leaf->transform().setPosition({9, 9, 0});
    EXPECT_EQ(read.leaf->transform().localPosition(), fresh.leaf->transform().localPosition())
        << k.what;
  }
}

}  // namespace
}  // namespace fletch::test
