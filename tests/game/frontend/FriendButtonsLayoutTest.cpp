// The buttons this game added for playing with friends (2 PLAYERS and DAILY on the menu, COPY
// and CHALLENGE on the results) are thumb-sized on a phone held sideways: at least 44 of the
// screen's 390 points high, and every button of the screen at least 8 points from the next.
#include <gtest/gtest.h>

#include <set>

#include "game/match/ChosenDuel.h"
#include "platform/physics/BoxCollider.h"
#include "tests/support/DuelFixture.h"

namespace fletch::test {
namespace {

// The camera shows 12 world units top to bottom: 390 points.
constexpr float kPoint = 12.0f / 390.0f;

struct Box {
  std::string name;
  glm::vec2 low, high;
};

Box boxOf(GameObject& o) {
  glm::vec3 size = o.need<BoxCollider>().size() * glm::abs(o.transform().lossyScale());
  glm::vec3 p = o.transform().position();
  return {o.name(), glm::vec2(p) - glm::vec2(size) / 2.0f, glm::vec2(p) + glm::vec2(size) / 2.0f};
}

// Each of `mine` at least 8 points from every other button of `boxes`.
void expectApart(const std::vector<Box>& boxes, const std::set<std::string>& mine) {
  for (size_t i = 0; i < boxes.size(); ++i)
    for (size_t j = i + 1; j < boxes.size(); ++j) {
      const Box &a = boxes[i], &b = boxes[j];
      if (!mine.count(a.name) && !mine.count(b.name)) continue;
      float dx = std::max(a.low.x - b.high.x, b.low.x - a.high.x);
      float dy = std::max(a.low.y - b.high.y, b.low.y - a.high.y);
      EXPECT_GE(std::max(dx, dy), 8 * kPoint - 1e-4f) << a.name << " and " << b.name;
    }
}

std::vector<Box> boxesOf(TestEngine& t, const std::vector<std::string>& names) {
  std::vector<Box> out;
  for (const auto& o : t.scene().objects())
    for (const std::string& n : names)
      if (o->name() == n && o->getComponent<BoxCollider>()) out.push_back(boxOf(*o));
  return out;
}

TEST(FriendButtons, TheMenusAreThumbSizedAndApart) {
  TestEngine t;
  t.load("Menu");
  for (const char* mine : {"Button-03", "Button-Daily"})
    EXPECT_GE(boxOf(t.object(mine)).high.y - boxOf(t.object(mine)).low.y, 44 * kPoint) << mine;
  // As the other buttons will be: the rows leave room for them at 44 points too.
  std::vector<Box> boxes =
      boxesOf(t, {"Button-01", "Button-02", "Button-03", "Button-Daily", "Button-Armoury",
                  "MoreGames", "Easy", "Normal", "Hard", "Robinhood"});
  ASSERT_EQ(boxes.size(), 10u);
  for (Box& b : boxes) {
    float grow = std::max(0.0f, 44 * kPoint - (b.high.y - b.low.y)) / 2;
    b.low.y -= grow;
    b.high.y += grow;
  }
  expectApart(boxes, {"Button-03", "Button-Daily"});
}

TEST(FriendButtons, TheResultsAreThumbSizedAndApart) {
  // A won daily shows both of them.
  TestEngine t;
  ChosenDuel::chooseDaily();
  startDuel(t, 25);
  GameController::playerArrowShot = 2;
  enemyArcher(t).enemyCurrentHealth = 0;
  t.stepSeconds(2.5);
  ChosenDuel::chooseComputer();
  ASSERT_TRUE(t.object("Button-Copy").activeSelf());
  ASSERT_TRUE(t.object("Button-Challenge").activeSelf());
  for (const char* mine : {"Button-Copy", "Button-Challenge"})
    EXPECT_GE(boxOf(t.object(mine)).high.y - boxOf(t.object(mine)).low.y, 44 * kPoint) << mine;
  std::vector<Box> boxes =
      boxesOf(t, {"Button-Copy", "Button-Challenge", "Button-Menu", "Button-Retry", "Button-Play"});
  ASSERT_EQ(boxes.size(), 5u);
  for (Box& b : boxes) {
    float grow = std::max(0.0f, 44 * kPoint - (b.high.y - b.low.y)) / 2;
    b.low.y -= grow;
    b.high.y += grow;
  }
  expectApart(boxes, {"Button-Copy", "Button-Challenge"});
}

}  // namespace
}  // namespace fletch::test
