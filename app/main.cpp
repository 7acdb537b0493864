// fletch: the game's executable. See CommandLine for the flags and App for the run; in a
// browser, WebRun hands the run's frames to the page.
#include <cstdio>
#include <iostream>
#include <memory>

#include "app/App.h"
#include "app/CommandLine.h"
#include "app/bot/AutoPlayer.h"
#ifdef __EMSCRIPTEN__
#include "app/web/WebRun.h"
#endif

int main(int argc, char** argv) {
  fletch::CommandLineResult cli = fletch::CommandLine::parse(argc, argv);
  if (!cli.options) {
    std::fputs(cli.message.c_str(), cli.exitCode == 0 ? stdout : stderr);
#ifdef __EMSCRIPTEN__
    fletch::WebRun::ended(cli.exitCode);
#endif
    return cli.exitCode;
  }
  auto app = std::make_unique<fletch::App>(*cli.options, std::cerr);
  auto bot = std::make_unique<fletch::AutoPlayer>(
      cli.options->seed, cli.options->oneMatch,
      cli.options->novice ? fletch::AutoPlayer::Kind::Novice : fletch::AutoPlayer::Kind::Bot);
  if (cli.options->autoplay)
    app->setDriver([bot = bot.get()](fletch::Engine& engine) { return bot->beforeFrame(engine); });
#ifdef __EMSCRIPTEN__
  fletch::WebRun::start(std::move(app), std::move(bot), cli.options->stats);
  return 0;
#else
  return app->run();
#endif
}
