// fletch: the game's executable. See CommandLine for the flags and App for the run.
#include <cstdio>
#include <iostream>

#include "app/App.h"
#include "app/CommandLine.h"
#include "app/bot/AutoPlayer.h"

int main(int argc, char** argv) {
  fletch::CommandLineResult cli = fletch::CommandLine::parse(argc, argv);
  if (!cli.options) {
    std::fputs(cli.message.c_str(), cli.exitCode == 0 ? stdout : stderr);
    return cli.exitCode;
  }
  fletch::App app(*cli.options, std::cerr);
  fletch::AutoPlayer bot(
      cli.options->seed, cli.options->oneMatch,
      cli.options->novice ? fletch::AutoPlayer::Kind::Novice : fletch::AutoPlayer::Kind::Bot);
  if (cli.options->autoplay)
    app.setDriver([&bot](fletch::Engine& engine) { return bot.beforeFrame(engine); });
  return app.run();
}
