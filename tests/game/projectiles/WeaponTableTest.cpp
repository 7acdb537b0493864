// The weapon table: its rows match the templates they name (a template tagged otherwise than
// its row does not load), and they drive the damage, the turning in flight and the press that
// sets a weapon off.
#include <gtest/gtest.h>

#include <cmath>

#include "game/projectiles/MasterWeaponManager.h"
#include "game/projectiles/WeaponTable.h"
#include "tests/support/DuelFixture.h"

namespace fletch::test {
namespace {

using Kind = WeaponTable::Kind;
using Flight = WeaponTable::Flight;

// Wraps a loaded template definition in the reference that instantiate takes, so a test can spawn
// from a path held in a table row instead of from a scene's own reference.
TemplateRef templateAt(TestEngine& t, const char* path) {
  TemplateRef ref;
  ref.def = t->loader().loadTemplate(path);
  return ref;
}

TEST(WeaponTable, RowsAreInStoredOrderWithTheMastersDamageAndTemplatesThatMatchThem) {
  // The array's order is part of the expectation, as entry i is compared with row i and with
  // stored value i. Moving a row fails here, even when its contents are unchanged.
  struct Expect {
    Kind kind;
    int damage;
    Flight flight;
    float spinSpeed;
    bool setOffByPress;
  } expected[] = {{Kind::Arrow, MasterWeaponManager::arrowDamage, Flight::alongPath, 0, false},
                  {Kind::Grenade, MasterWeaponManager::grenadeDamage, Flight::free, 0, false},
                  {Kind::Sword, MasterWeaponManager::swordDamage, Flight::free, 0, false},
                  {Kind::Axe, MasterWeaponManager::axeDamage, Flight::spin, 500, false},
                  {Kind::Bomb, MasterWeaponManager::bombDamage, Flight::spin, 150, true}};
  auto rows = WeaponTable::rows();
  // Stops the test on a size mismatch, because the loop indexes expected by the row count and
  // would read past its end.
  ASSERT_EQ(rows.size(), std::size(expected));
  TestEngine t;
  startDuel(t);
  for (size_t i = 0; i < rows.size(); ++i) {
    const auto& row = rows[i];
    EXPECT_EQ(row.kind, expected[i].kind) << row.label;
    EXPECT_EQ(row.storedValue(), int(i)) << row.label;
    EXPECT_EQ(row.damage(), expected[i].damage) << row.label;
    EXPECT_EQ(row.flight, expected[i].flight) << row.label;
    EXPECT_EQ(row.spinSpeed, expected[i].spinSpeed) << row.label;
    EXPECT_EQ(row.setOffByPress, expected[i].setOffByPress) << row.label;
    // Both lookups are compared by address, so rows() has to expose the table's own entries and
    // not copies of them.
    EXPECT_EQ(WeaponTable::find(row.kind), &row);
    EXPECT_EQ(WeaponTable::atStoredValue(int(i)), &row);
    EXPECT_TRUE(t->assets().readText(row.picture)) << row.picture;
    // Both templates are of the row's kind and carry its tag: the hit rules go by the tag.
    for (const char* path : {row.playerTemplate, row.rivalTemplate}) {
      GameObject& clone = t->instantiate(templateAt(t, path), {0, 20, 0}, glm::vec3(0));
      EXPECT_EQ(clone.need<MainLauncherController>().arrowType, row.kind) << path;
      EXPECT_EQ(clone.tag(), row.tag) << path;
      t->scene().destroy(clone);
    }
  }
  // Stored values just outside both ends, and a kind without a row, give null and not a
  // neighbouring row.
  EXPECT_EQ(WeaponTable::atStoredValue(-1), nullptr);
  EXPECT_EQ(WeaponTable::atStoredValue(int(rows.size())), nullptr);
  EXPECT_EQ(WeaponTable::find(Kind(7)), nullptr);
  EXPECT_EQ(WeaponTable::freeWeapon().kind, Kind::Arrow);
  EXPECT_EQ(WeaponTable::freeWeapon().price, 0);
}

TEST(WeaponTable, TheKindsNamesAreTheRowsAndATemplateTaggedOtherwiseIsALoadError) {
  std::vector<std::string> names;
  for (const auto& row : WeaponTable::rows()) names.push_back(row.name);
  EXPECT_EQ(WeaponTable::names(), names);
  EXPECT_EQ(names.front(), "Arrow");
  const struct {
    const char* what;
    const char* file;
    const char* error;  // empty: it loads
  } cases[] = {
      {"bomb tagged as an arrow",
       R"({"object": {"name": "B", "tag": "arrow", "components": [
            {"type": "MainLauncherController", "arrowType": "Bomb"}]}})",
       R"(arrowType Bomb is tagged "bomb", not "arrow")"},
      {"untagged, of the first kind by default",
       R"({"object": {"name": "A", "components": [{"type": "MainLauncherController"}]}})",
       R"(arrowType Arrow is tagged "arrow", not "Untagged")"},
      {"placed, and made another kind by \"set\"",
       R"({"object": {"template": "templates/arrow.json",
            "set": {"MainLauncherController": {"arrowType": "Axe"}}}})",
       R"(arrowType Axe is tagged "axe", not "arrow")"},
      {"axe tagged as the axe, by its name", R"({"object": {"name": "X", "tag": "axe",
            "components": [{"type": "MainLauncherController", "arrowType": "Axe"}]}})",
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TestEngine t;
    t.addFile("templates/weapon.json", c.file);
    std::string error;
    try {
      t->loader().loadTemplate("templates/weapon.json");
    } catch (const std::exception& e) {
      error = e.what();
    }
    if (*c.error == 0) {
      EXPECT_EQ(error, "");
      continue;
    }
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    EXPECT_NE(error.find("MainLauncherController"), std::string::npos) << error;
  }
}

TEST(WeaponTable, EachRowsDamageIsWhatAHitTakesOff) {
  for (const auto& row : WeaponTable::rows()) {
    TestEngine t;
    startDuel(t, 20);
    glm::vec3 body = t.object("Enemy").findChild("Body")->transform().position();
    GameObject& p = t->instantiate(templateAt(t, row.playerTemplate), body + glm::vec3(-3, 0.2f, 0),
                                   glm::vec3(0, 180, 0));
    EXPECT_EQ(MainLauncherController::damage, row.damage()) << row.label;
    p.need<Rigidbody>().setUseGravity(false);
    p.need<Rigidbody>().setVelocity({12, 0, 0});
    t.stepSeconds(0.6);
    EXPECT_EQ(enemyArcher(t).enemyCurrentHealth, 100 - row.directHit()) << row.label;
  }
}

TEST(WeaponTable, EachRowsFlightTurnsTheWeaponAndOnlyItsPressSetsItOff) {
  for (const auto& row : WeaponTable::rows()) {
    TestEngine t;
    startDuel(t, 50);
    const glm::vec3 launchAngles{0, 0, 33};
    GameObject& p = t->instantiate(templateAt(t, row.playerTemplate), {2, 4, 0}, launchAngles);
    // The throw is an impulse, which changes velocity by impulse / mass. Scaling by the mass
    // launches light and heavy weapons alike at (10, 10).
    p.need<MainLauncherController>().playerShootVector =
        glm::vec3(10, 10, 0) * p.need<Rigidbody>().mass();
    // The weapon that the press sets off is destroyed, so the final check asks this Ref and no
    // longer touches p.
    Ref<GameObject> ref = &p;
    t.step(3);
    glm::vec3 v = p.need<Rigidbody>().velocity();
    float z = p.transform().eulerAngles().z;
    switch (row.flight) {
      case Flight::alongPath: {
        glm::vec3 nose = p.transform().transformDirection({-1, 0, 0});
        EXPECT_NEAR(glm::dot(glm::normalize(v), nose), 1, 1e-4) << row.label;
        break;
      }
      case Flight::spin: {
        // The angle depends on the time since the scene loaded, not since the throw: at 500
        // degrees a second, 3 s give 1500, which is 60 after the full turns.
        float expected = std::fmod(float(t->time().sinceSceneLoad()) * row.spinSpeed, 360.0f);
        // Compares across the 0/360 seam: for z = 359.8 and expected 0.3, 359.5 + 180 wraps to
        // 179.5, and the difference becomes -0.5 instead of 359.5.
        float diff = std::fmod(std::fabs(z - expected) + 180.0f, 360.0f) - 180.0f;
        EXPECT_NEAR(diff, 0, 1.0) << row.label;
        break;
      }
      case Flight::free:
        EXPECT_NEAR(z, launchAngles.z, 1.0) << row.label;
        break;
    }
    // The press gets a frame of its own to be noticed. The two frames after the release cover the
    // short delay between going off and being removed.
    t.press({-5, 5, 0});
    t.step();
    t.release({-5, 5, 0});
    t.step(2);
    EXPECT_EQ(!ref, row.setOffByPress) << row.label;
  }
}

}  // namespace
}  // namespace fletch::test
