/*
 * Plays one duel inside the calling process and returns its outcome as plain values. Both public
 * entries go through run(), which builds an App on an emptied data directory, lets an AutoPlayer
 * drive its frames, then copies results out of the engine while the App still exists. The
 * directory's previous contents are deleted, so it must hold nothing worth keeping.
 */
#include "app/bot/HeadlessDuel.h"

#include <chrono>
#include <sstream>

#include "app/App.h"
#include "app/bot/AutoPlayer.h"
#include "game/archers/EnemyController.h"
#include "game/archers/PlayerController.h"
#include "game/match/GameNames.h"
#include "platform/engine/Engine.h"

namespace fletch {

HeadlessDuel HeadlessDuel::play(uint64_t seed, const std::filesystem::path& dataDir) {
  // A level of -1 makes run() leave the skill preference alone.
  return run(seed, dataDir, false, -1);
}

HeadlessDuel HeadlessDuel::playNovice(uint64_t seed, const std::filesystem::path& dataDir,
                                      int level) {
  return run(seed, dataDir, true, level);
}

HeadlessDuel HeadlessDuel::run(uint64_t seed, const std::filesystem::path& dataDir, bool novice,
                               int level) {
  // Failed deletes land in ec instead of throwing, and the duel goes ahead regardless.
  std::error_code ec;
  std::filesystem::remove_all(dataDir, ec);
  AppOptions o;
  o.headless = true;
  o.fast = true;
  o.scene = scenes::Game;
  o.seconds = 600;  // a safety net: a duel ends long before
  o.seed = seed;
  o.dataDir = dataDir;
  o.autoplay = true;
  o.novice = novice;
  o.oneMatch = true;
  std::ostringstream errors;
  App app(o, errors);
  app.setEchoLog(false);
  // Level 0 is a real choice, so only negative values skip this.
  if (level >= 0)
    app.onEngineReady([level](Engine& e) { e.prefs().setInt(keys::EnemySkill, level); });
  AutoPlayer bot(seed, true, novice ? AutoPlayer::Kind::Novice : AutoPlayer::Kind::Bot);
  // The driver holds bot by reference, so bot must live until app.run() returns.
  app.setDriver([&bot](Engine& e) { return bot.beforeFrame(e); });
  HeadlessDuel d;
  // Timing starts after setup, so wallSeconds covers app.run() alone.
  auto start = std::chrono::steady_clock::now();
  d.exitCode = app.run();
  d.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Without an engine, everything but exitCode and wallSeconds keeps its default.
  if (Engine* e = app.engine()) {
    d.log = e->log().infoLines();
    d.storedCoins = e->prefs().getInt(keys::PlayerCoins);
    d.gameSeconds = e->time().clock();
    if (GameObject* player = e->scene().findWithTag(tags::Player))
      if (auto* archer = player->getComponent<PlayerController>())
        d.playerFullHealth = archer->playerHealth;
    if (GameObject* rival = e->scene().findWithTag(tags::enemy))
      if (auto* archer = rival->getComponent<EnemyController>())
        d.enemyFullHealth = archer->enemyHealth;
  }
  std::filesystem::remove_all(dataDir, ec);
  return d;
}

}  // namespace fletch
