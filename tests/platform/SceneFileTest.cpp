// Scene and template files: fields set from the file, references by name, and one clear error
// (file, place, problem) for every kind of bad file, with the running scene kept.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/core/AssetStore.h"
#include "platform/core/ComponentRegistry.h"
#include "tests/support/Probe.h"
#include "tests/support/TestEngine.h"

namespace fletch::test {
namespace {

// Feeds scene and template JSON to the loader and checks what comes out: component fields, object
// references, template clones and the text of errors. Settings is a component with fields of many
// kinds, so a test can load JSON and then read the members back. The bad-file test walks a table
// of BadFile rows, with nestedChildren, nestedArrays and withSettings building the inputs too long
// or repetitive to spell out. Each row loads a good scene before the bad one, so a failed load has
// something to keep. The remaining tests cover an assets folder with no scenes, and references
// made inside and from outside a cloned template.
enum class Skill { easy, normal, hard, Robinhood };

class Settings : public Behaviour {
  FLETCH_COMPONENT(Settings)
 public:
  // Ties each JSON key to a member. A key left out of the file leaves the member at its
  // initializer, and a key not declared here is refused, as the "cuont" row shows.
  void declareFields(Fields& f) override {
    f.add("count", count);
    f.add("speed", speed);
    f.add("flag", flag);
    f.add("word", word);
    f.add("where", where);
    // The names stand in the order of the enumerators, so "Robinhood" at index 3 becomes
    // Skill::Robinhood. Keep both lists in step: the error text quotes these names and the range 0
    // to 3.
    f.add("skill", skill, {"easy", "normal", "hard", "Robinhood"});
    // The one field without which the component will not load; every valid Settings in these tests
    // must therefore name a target.
    f.add("target", target, Fields::Required);
    f.add("list", list);
    f.add("prefab", prefab);
  }
  // The starting values differ from what the first test writes, so a field that was set can be
  // told from one left alone. That test expects 7 here because its JSON has no "count".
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
  // "arm/hand" is a path through the holder's children, while "other" is a separate root object
  // listed after the holder, so a reference may point to an object that comes later in the file.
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
  // Fatal on failure, because the next line dereferences the reference. The size check on the list
  // guards its index in the same way.
  ASSERT_TRUE(s.target);
  EXPECT_EQ(s.target->name(), "hand");
  ASSERT_EQ(s.list.size(), 2u);
  EXPECT_EQ(s.list[1]->name(), "other");
  EXPECT_EQ(s.prefab.path(), "templates/dot.json");
  GameObject& holder = t.object("holder");
  EXPECT_EQ(holder.tag(), "GameController");
  EXPECT_EQ(holder.layer(), t->settings().layerIndex("UI"));
  // The angle is in degrees in the file and in the getter; the tolerance allows for float
  // rounding.
  EXPECT_NEAR(holder.transform().eulerAngles().z, 30, 1e-3);
  // The child's world position follows the parent's transform.
  EXPECT_NEAR(t.object("arm").transform().position().x, 1, 1e-5);
}

// One row of the bad-file table: a label for failure messages, the whole text of the scene, and
// fragments that must appear in the error.
struct BadFile {
  const char* what;
  std::string scene;
  const char* expected;  // parts of the one error line
  // A second fragment looked for in the same error line, for rows that check two separate parts,
  // such as the template at fault and the scene that led to it.
  const char* alsoExpected = "";
};

// An object with `levels` levels of children below it.
std::string nestedChildren(int levels) {
  std::string open, close;
  for (int i = 0; i < levels; ++i) {
    open += R"({"name": "n", "children": [)";
    close += "]}";
  }
  return R"({"objects": [)" + open + R"({"name": "leaf"})" + close + "]}";
}

// Arrays nested `levels` deep as the value of a field.
std::string nestedArrays(int levels) {
  return R"({"objects": [{"name": "a", "layer": )" + std::string(size_t(levels), '[') +
         std::string(size_t(levels), ']') + "}]}";
}

// Splices fields into a Settings that is otherwise valid: "target" names the object itself, so the
// required field is met and the spliced text is the only fault. The component sits at
// /objects/0/components/0, the place some rows expect.
std::string withSettings(const std::string& fields) {
  return R"({"objects": [{"name": "a", "components": [{"type": "Settings", "target": "a", )" +
         fields + "}]}]}";
}

TEST(SceneFiles, EveryBadFileGivesOneErrorNamingFilePlaceAndProblemAndKeepsTheScene) {
  // Several numbers are picked to catch silent wrapping: 4294967297 is 2^32 + 1 and would become
  // layer 1 if cut to 32 bits, and 18446744073709551615 would become -1 as a signed 64-bit value.
  // 1e39 fits a double but not a float, so it fails at the field, while 1e999 fits neither and
  // fails in the parser, with a line and column.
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
      // Numbers that do not fit the field are refused, not cut or wrapped.
      {"enum number out of range", withSettings(R"("skill": 9)"),
       "object \"a\", Settings.skill: expected one of easy, normal, hard, Robinhood (or 0 to 3), "
       "not 9"},
      {"negative enum number", withSettings(R"("skill": -1)"), "Settings.skill: expected one of"},
      {"int beyond 32 bits", withSettings(R"("count": 99999999999)"),
       "Settings.count: expected a whole number from -2147483648 to 2147483647, not 99999999999"},
      {"int beyond 64 bits", withSettings(R"("count": 18446744073709551615)"),
       "Settings.count: expected a whole number from"},
      {"float beyond a float", withSettings(R"("speed": 1e39)"),
       "Settings.speed: expected a number from -3.4e38 to 3.4e38"},
      {"position beyond a float", R"({"objects": [{"name": "a", "position": [0, 1e39, 0]}]})",
       "\"position\": expected a number from"},
      {"number beyond a double", withSettings(R"("speed": 1e999)"),
       "scenes/Bad.json:1:", "malformed JSON: number overflow parsing '1e999'"},
      {"layer number beyond 32 bits", R"({"objects": [{"name": "a", "layer": 4294967297}]})",
       "unknown layer"},
      // A broken template is reported with the file and object that lead to it.
      {"placed template missing", R"({"objects": [{"template": "templates/none.json"}]})",
       "scenes/Bad.json: /objects/0: \"template\": no template file \"templates/none.json\""},
      {"placed template out of the assets", R"({"objects": [{"template": "../../etc/passwd"}]})",
       "scenes/Bad.json: /objects/0: \"template\": ", "outside the assets folder"},
      {"placed template is a folder", R"({"objects": [{"template": "templates"}]})",
       "scenes/Bad.json: /objects/0: \"template\": ", "\"templates\" is a folder, not a file"},
      {"named template is a folder", withSettings(R"("prefab": "templates")"),
       "Settings.prefab: ", "\"templates\" is a folder, not a file"},
      {"placed template broken", R"({"objects": [{"template": "templates/broken.json"}]})",
       "templates/broken.json: object: object \"B\", \"scale\"",
       "; placed by scenes/Bad.json: /objects/0"},
      {"named template broken", withSettings(R"("prefab": "templates/broken.json")"),
       "templates/broken.json: object: object \"B\", \"scale\"",
       "; named by scenes/Bad.json: /objects/0/components/0: object \"a\", Settings.prefab"},
      // Templates that contain themselves.
      {"template placing itself", R"({"objects": [{"template": "templates/self.json"}]})",
       "template cycle: templates/self.json -> templates/self.json", "placed by scenes/Bad.json"},
      {"two templates placing each other", R"({"objects": [{"template": "templates/ping.json"}]})",
       "template cycle: templates/ping.json -> templates/pong.json -> templates/ping.json",
       "placed by scenes/Bad.json"},
      {"a cycle reached through a field", withSettings(R"("prefab": "templates/pong.json")"),
       "template cycle: templates/pong.json -> templates/ping.json -> templates/pong.json",
       "named by scenes/Bad.json"},
      // Nesting that would run the loader out of stack.
      {"children nested too deep", nestedChildren(110), "objects nested deeper than 100 levels"},
      {"children nested 3,000 deep", nestedChildren(3000),
       "scenes/Bad.json:1:", "nested deeper than 256 levels"},
      {"arrays nested 100,000 deep", nestedArrays(100000),
       "scenes/Bad.json:1:290: ", "malformed JSON: nested deeper than 256 levels"},
  };
  for (const auto& c : cases) {
    // A new engine for each row, so the log counted below holds no errors from earlier rows.
    TestEngine t;
    // Two numbers where "scale" needs three. The templates are written for every row, but matter
    // only to rows whose scene refers to them.
    t.addFile("templates/broken.json", R"({"object": {"name": "B", "scale": [1, 2]}})");
    t.addFile("templates/self.json",
              R"({"object": {"name": "S", "children": [{"template": "templates/self.json"}]}})");
    // ping places pong and pong places ping, so the cycle reported starts with whichever one the
    // scene names first.
    t.addFile("templates/ping.json",
              R"({"object": {"name": "P", "children": [{"template": "templates/pong.json"}]}})");
    t.addFile("templates/pong.json",
              R"({"object": {"name": "Q", "children": [{"template": "templates/ping.json"}]}})");
    t.loadJson("Good", R"({"objects": [{"name": "keeper"}]})");
    t.addFile("scenes/Bad.json", c.scene);
    t.load("Bad");
    // The good scene must still be the current one after the failed load.
    EXPECT_EQ(t.scene().name(), "Good") << c.what;
    int errors = 0;
    for (const auto& l : t.log().lines())
      if (l.level == LogLevel::Error) {
        ++errors;
        EXPECT_NE(l.text.find(c.expected), std::string::npos) << c.what << ": " << l.text;
        EXPECT_NE(l.text.find(c.alsoExpected), std::string::npos) << c.what << ": " << l.text;
        // The deepest input has 200,000 brackets, so a message that quoted its source in full
        // would fail here.
        EXPECT_LT(l.text.size(), 1000u) << c.what;
        // Even when the fault lies in a template, the line must lead back to the scene that was
        // loaded.
        EXPECT_NE(l.text.find("Bad"), std::string::npos) << c.what << ": " << l.text;
      }
    // Also catches a load that logs no error at all, since the checks inside the loop would then
    // never run.
    EXPECT_EQ(errors, 1) << c.what;
  }
}

// A game started away from its assets says where it looked for them, not only that the first
// scene is missing.
TEST(SceneFiles, AnAssetsFolderWithoutScenesSaysWhereTheAssetsWereLookedFor) {
  // The process id keeps test processes running at the same time out of each other's folder.
  auto dir =
      std::filesystem::temp_directory_path() / ("fletch-noscenes-" + std::to_string(::getpid()));
  // Creates the assets folder but no "scenes" inside it, which is the condition the message
  // describes.
  std::filesystem::create_directories(dir / "assets");
  std::string error;
  {
    EngineOptions o;
    o.assets = dir / "assets";
    o.dataDir = dir / "data";
    o.echoLog = false;
    Engine e(o);
    e.loadScene("Startup");
    // One frame runs between asking for the scene and reading the error.
    e.frame(1.0 / 60);
    // Copied to the outer string because the engine is destroyed at the end of this block, before
    // its folders are removed.
    error = e.lastLoadError();
  }
  std::filesystem::remove_all(dir);
  // rfind with position 0 can match only at the very start, so a result of 0 means the error
  // begins with this text.
  EXPECT_EQ(error.rfind("scenes/Startup.json: no such scene file: the assets folder \"" +
                            (dir / "assets").string() + "\" holds no scenes (looked for it in ",
                        0),
            0u)
      << error;
  // The folders the game looks in, as a reader can check them.
  EXPECT_NE(error.find(AssetStore::searchedRoots()), std::string::npos) << error;
}

// Both clones carry the same path, "Pivot/Hand", and each must find its own Hand. Neither Pivot
// nor Hand has a position of its own, so the Hand's world x equals its root's: -5 on the left, 5
// on the right. A lookup across the whole scene could give both probes the same Hand.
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
  // "set" is keyed by component type and then by field, and replaces the template's values. "Hand"
  // would be found inside the clone, but "Panel" exists only in the scene, so the replaced
  // reference has to be looked up there.
  t.loadJson("Set", R"({"objects": [
    {"name": "Panel"},
    {"template": "templates/archer.json", "name": "Hero",
     "set": {"Probe": {"label": "hero", "other": "Panel"}}}
  ]})");
  ASSERT_EQ(t->lastLoadError(), "");
  auto& probe = t.object("Hero").need<Probe>();
  EXPECT_EQ(probe.label, "hero");
  EXPECT_EQ(probe.other->name(), "Panel");
  // Settings is a known component type, but the archer's root carries only a Probe, so the error
  // concerns the template and not an unknown type.
  t.loadJson("SetBad", R"({"objects": [
    {"template": "templates/archer.json", "set": {"Settings": {"count": 1}}}]})");
  EXPECT_NE(t->lastLoadError().find("the template has no \"Settings\" on its root"),
            std::string::npos)
      << t->lastLoadError();
}

}  // namespace
}  // namespace fletch::test
