#include "app/bot/HeadlessDuel.h"

#include <chrono>
#include <sstream>

#include "app/App.h"
#include "app/bot/AutoPlayer.h"
#include "game/match/GameNames.h"
#include "platform/engine/Engine.h"

namespace fletch {

HeadlessDuel HeadlessDuel::play(uint64_t seed, const std::filesystem::path& dataDir) {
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
  o.oneMatch = true;
  std::ostringstream errors;
  App app(o, errors);
  app.setEchoLog(false);
  AutoPlayer bot(seed, true);
  app.setDriver([&bot](Engine& e) { return bot.beforeFrame(e); });
  HeadlessDuel d;
  auto start = std::chrono::steady_clock::now();
  d.exitCode = app.run();
  d.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (Engine* e = app.engine()) {
    d.log = e->log().infoLines();
    d.storedCoins = e->prefs().getInt(keys::PlayerCoins);
    d.gameSeconds = e->time().clock();
  }
  std::filesystem::remove_all(dataDir, ec);
  return d;
}

}  // namespace fletch
