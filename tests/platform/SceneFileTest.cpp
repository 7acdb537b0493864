// Scene and template files: fields set from the file, references by name, and one clear error
// (file, place, problem) for every kind of bad file, with the running scene kept.
#include <gtest/gtest.h>

#include "platform/core/ComponentRegistry.h"
#include "tests/support/Probe.h"
#include "tests/support/TestEngine.h"

namespace fletch::test {
namespace {

enum class Skill { easy, normal, hard, Robinhood };

class Settings : public Behaviour {
  FLETCH_COMPONENT(Settings)
 public:
  void declareFields(Fields& f) override {
    f.add("count", count);
    f.add("speed", speed);
    f.add("flag", flag);
    f.add("word", word);
    f.add("where", where);
    f.add("skill", skill, {"easy", "normal", "hard", "Robinhood"});
    f.add("target", target, Fields::Required);
    f.add("list", list);
    f.add("prefab", prefab);
  }
  int count = 7;
  float speed = 1.5f;
  bool flag = false;
  std::string word = "none";
  glm::vec3 where{0};
  Skill skill = Skill::easy;
  Ref<GameObject> target;
  std::vector<Ref<GameObject>> list;
  TemplateRef prefab;
};
FLETCH_REGISTER(Settings);

TEST(SceneFiles, FieldsComeFromTheFileAndDefaultsStandElsewhere) {
  TestEngine t;
  t.addFile("templates/dot.json", R"({"object": {"name": "Dot"}})");
  t.loadJson("Fields", R"({"objects": [
    {"name": "holder", "tag": "GameController", "layer": "UI", "position": [1, 2, 3],
     "rotation": [0, 0, 30], "scale": [2, 2, 1],
     "components": [{"type": "Settings", "speed": 4, "flag": true, "where": [1, 2, 3],
                     "skill": "Robinhood", "target": "arm/hand", "list": ["arm", "other"],
                     "prefab": "templates/dot.json"}],
     "children": [{"name": "arm", "children": [{"name": "hand"}]}]},
    {"name": "other"}
  ]})");
  ASSERT_EQ(t->lastLoadError(), "");
  auto& s = t.object("holder").need<Settings>();
  EXPECT_EQ(s.count, 7);
  EXPECT_FLOAT_EQ(s.speed, 4);
  EXPECT_TRUE(s.flag);
  EXPECT_EQ(s.word, "none");
  EXPECT_EQ(s.where, glm::vec3(1, 2, 3));
  EXPECT_EQ(s.skill, Skill::Robinhood);
  ASSERT_TRUE(s.target);
  EXPECT_EQ(s.target->name(), "hand");
  ASSERT_EQ(s.list.size(), 2u);
  EXPECT_EQ(s.list[1]->name(), "other");
  EXPECT_EQ(s.prefab.path(), "templates/dot.json");
  GameObject& holder = t.object("holder");
  EXPECT_EQ(holder.tag(), "GameController");
  EXPECT_EQ(holder.layer(), t->settings().layerIndex("UI"));
  EXPECT_NEAR(holder.transform().eulerAngles().z, 30, 1e-3);
  // The child's world position follows the parent's transform.
  EXPECT_NEAR(t.object("arm").transform().position().x, 1, 1e-5);
}

struct BadFile {
  const char* what;
  const char* scene;
  const char* expected;  // parts of the one error line
};

TEST(SceneFiles, EveryBadFileGivesOneErrorNamingFilePlaceAndProblemAndKeepsTheScene) {
  BadFile cases[] = {
      {"malformed JSON", "{\"objects\": [\n  {\"name\": \"a\",,}\n]}", "scenes/Bad.json:2:"},
      {"no objects list", R"({"things": []})", "expected {\"objects\""},
      {"unknown component", R"({"objects": [{"name": "a", "components": [{"type": "Nope"}]}]})",
       "unknown component type \"Nope\""},
      {"unknown field",
       R"({"objects": [{"name": "a", "components": [{"type": "Settings", "target": "a", "cuont": 1}]}]})",
       "object \"a\", Settings.cuont: unknown field"},
      {"wrong type",
       R"({"objects": [{"name": "a", "components": [{"type": "Settings", "target": "a", "count": "x"}]}]})",
       "Settings.count: expected a whole number"},
      {"missing required field",
       R"({"objects": [{"name": "a", "components": [{"type": "Settings"}]}]})",
       "Settings.target: required field missing"},
      {"missing object",
       R"({"objects": [{"name": "a", "components": [{"type": "Settings", "target": "ghost"}]}]})",
       "no object named \"ghost\""},
      {"bad enum name",
       R"({"objects": [{"name": "a", "components": [{"type": "Settings", "target": "a", "skill": "expert"}]}]})",
       "expected one of easy, normal, hard, Robinhood"},
      {"missing template",
       R"({"objects": [{"name": "a", "components": [{"type": "Settings", "target": "a", "prefab": "templates/none.json"}]}]})",
       "no template file \"templates/none.json\""},
      {"broken template",
       R"({"objects": [{"name": "a", "components": [{"type": "Settings", "target": "a", "prefab": "templates/broken.json"}]}]})",
       "templates/broken.json: object: object \"B\", \"scale\": expected an array of 3 numbers"},
      {"path out of the assets",
       R"({"objects": [{"name": "a", "components": [{"type": "Settings", "target": "a", "prefab": "../../etc/passwd"}]}]})",
       "outside the assets folder"},
      {"unknown layer", R"({"objects": [{"name": "a", "layer": "Sky"}]})", "unknown layer"},
      {"unknown object key", R"({"objects": [{"name": "a", "colour": 1}]})",
       "/objects/0: unknown key \"colour\""},
  };
  for (const auto& c : cases) {
    TestEngine t;
    t.addFile("templates/broken.json", R"({"object": {"name": "B", "scale": [1, 2]}})");
    t.loadJson("Good", R"({"objects": [{"name": "keeper"}]})");
    t.addFile("scenes/Bad.json", c.scene);
    t.load("Bad");
    EXPECT_EQ(t.scene().name(), "Good") << c.what;
    int errors = 0;
    for (const auto& l : t.log().lines())
      if (l.level == LogLevel::Error) {
        ++errors;
        EXPECT_NE(l.text.find(c.expected), std::string::npos) << c.what << ": " << l.text;
        EXPECT_NE(l.text.find("Bad"), std::string::npos) << c.what << ": " << l.text;
      }
    EXPECT_EQ(errors, 1) << c.what;
  }
}

TEST(SceneFiles, TemplateReferencesResolveInsideTheClone) {
  TestEngine t;
  t.addFile("templates/archer.json", R"({"object": {"name": "Archer",
    "components": [{"type": "Probe", "label": "archer", "other": "Pivot/Hand"}],
    "children": [{"name": "Pivot", "children": [{"name": "Hand"}]}]}})");
  t.loadJson("Two", R"({"objects": [
    {"template": "templates/archer.json", "name": "Left", "position": [-5, 0, 0]},
    {"template": "templates/archer.json", "name": "Right", "position": [5, 0, 0]}
  ]})");
  ASSERT_EQ(t->lastLoadError(), "");
  auto& left = t.object("Left").need<Probe>();
  auto& right = t.object("Right").need<Probe>();
  ASSERT_TRUE(left.other);
  EXPECT_FLOAT_EQ(left.other->transform().position().x, -5);
  EXPECT_FLOAT_EQ(right.other->transform().position().x, 5);
}

TEST(SceneFiles, APlacedTemplateCanSetFieldsThatNameSceneObjects) {
  TestEngine t;
  t.addFile("templates/archer.json", R"({"object": {"name": "Archer",
    "components": [{"type": "Probe", "label": "archer", "other": "Hand"}],
    "children": [{"name": "Hand"}]}})");
  t.loadJson("Set", R"({"objects": [
    {"name": "Panel"},
    {"template": "templates/archer.json", "name": "Hero",
     "set": {"Probe": {"label": "hero", "other": "Panel"}}}
  ]})");
  ASSERT_EQ(t->lastLoadError(), "");
  auto& probe = t.object("Hero").need<Probe>();
  EXPECT_EQ(probe.label, "hero");
  EXPECT_EQ(probe.other->name(), "Panel");
  t.loadJson("SetBad", R"({"objects": [
    {"template": "templates/archer.json", "set": {"Settings": {"count": 1}}}]})");
  EXPECT_NE(t->lastLoadError().find("the template has no Settings on its root"), std::string::npos)
      << t->lastLoadError();
}

}  // namespace
}  // namespace fletch::test
