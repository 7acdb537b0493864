// The fletch command line: good flags fill the options, wrong ones give exit code 2 with one
// error line and the usage, --help and --version print and exit 0.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace fletch {
namespace {

// Runs the parser as main would, with the program name as argv[0]. The argv pointers borrow from
// the strings in args, so the name is inserted before they are collected: a later insert could
// move the strings and leave them dangling.
CommandLineResult parse(std::vector<std::string> args) {
  args.insert(args.begin(), "fletch");
  std::vector<const char*> argv;
  for (const auto& a : args) argv.push_back(a.c_str());
  return CommandLine::parse(int(argv.size()), argv.data());
}

// A replay file that exists, for --input.
std::string existingFile() {
  // The lambda runs on the first call only, so the file is written once per process and later
  // calls just return the path.
  static const std::string path = [] {
    auto p = std::filesystem::temp_directory_path() / "fletch-cli-test-input.txt";
    std::ofstream(p) << "# empty\n";
    return p.string();
  }();
  return path;
}

// One accepted command line; check is called only after the parse is known to have produced
// options, so it may read them freely.
struct GoodCase {
  std::vector<std::string> args;
  std::function<void(const AppOptions&)> check;
};

TEST(CommandLine, GoodFlagsFillTheOptions) {
  const std::string input = existingFile();
  const std::string tmp = std::filesystem::temp_directory_path().string();
  std::vector<GoodCase> cases = {
      {{},
       [](const AppOptions& o) {
         EXPECT_FALSE(o.headless);
         EXPECT_TRUE(o.scene.empty());
         EXPECT_FALSE(o.seconds);
         EXPECT_EQ(o.seed, 1u);
         EXPECT_TRUE(o.dataDir.empty());
         EXPECT_EQ(o.ads, AdsMode::Fast);
         EXPECT_FALSE(o.fps);
         EXPECT_FALSE(o.stats);
         EXPECT_FALSE(o.debugKeys);
       }},
      {{"--debug-keys"}, [](const AppOptions& o) { EXPECT_TRUE(o.debugKeys); }},
      {{"--fps", "30", "--stats"},
       [](const AppOptions& o) {
         ASSERT_TRUE(o.fps);
         EXPECT_DOUBLE_EQ(*o.fps, 30);
         EXPECT_TRUE(o.stats);
       }},
      {{"--headless", "--fps", "1000"},
       [](const AppOptions& o) {
         ASSERT_TRUE(o.fps);
         EXPECT_DOUBLE_EQ(*o.fps, 1000);
       }},
      {{"--headless", "--fast", "--seconds", "2.5"},
       [](const AppOptions& o) {
         EXPECT_TRUE(o.headless);
         EXPECT_TRUE(o.fast);
         ASSERT_TRUE(o.seconds);
         EXPECT_DOUBLE_EQ(*o.seconds, 2.5);
       }},
      {{"--scene", "BirdHunt", "--seed", "18446744073709551615"},
       [](const AppOptions& o) {
         EXPECT_EQ(o.scene, "BirdHunt");
         EXPECT_EQ(o.seed, 18446744073709551615ull);
       }},
      {{"--data-dir", "/tmp/fletch-x", "--log-time"},
       [](const AppOptions& o) {
         EXPECT_EQ(o.dataDir, "/tmp/fletch-x");
         EXPECT_TRUE(o.logTime);
       }},
      {{"--headless", "--record", tmp + "/shots", "--every", "0.5", "--screenshot",
        tmp + "/last.png"},
       [&](const AppOptions& o) {
         EXPECT_EQ(o.recordDir, tmp + "/shots");
         EXPECT_DOUBLE_EQ(o.every, 0.5);
         EXPECT_EQ(o.screenshot, tmp + "/last.png");
       }},
      {{"--input", input, "--record-input", tmp + "/rec.txt"},
       [&](const AppOptions& o) {
         EXPECT_EQ(o.inputFile, input);
         EXPECT_EQ(o.recordInputFile, tmp + "/rec.txt");
       }},
      {{"--scene=Menu"}, [](const AppOptions& o) { EXPECT_EQ(o.scene, "Menu"); }},
      {{"--ads", "fast"}, [](const AppOptions& o) { EXPECT_EQ(o.ads, AdsMode::Fast); }},
      {{"--ads", "slow"}, [](const AppOptions& o) { EXPECT_EQ(o.ads, AdsMode::Slow); }},
      {{"--ads=fail"}, [](const AppOptions& o) { EXPECT_EQ(o.ads, AdsMode::Fail); }},
      {{"--ads", "off"}, [](const AppOptions& o) { EXPECT_EQ(o.ads, AdsMode::Off); }},
      {{"--headless", "--width", "900", "--height", "600"},
       [](const AppOptions& o) {
         EXPECT_EQ(o.width, 900);
         EXPECT_EQ(o.height, 600);
       }},
      {{"--headless", "--autoplay", "--one-match"},
       [](const AppOptions& o) {
         EXPECT_TRUE(o.autoplay);
         EXPECT_FALSE(o.novice);
         EXPECT_TRUE(o.oneMatch);
       }},
      {{"--autoplay", "novice", "--one-match"},
       [](const AppOptions& o) {
         EXPECT_TRUE(o.autoplay);
         EXPECT_TRUE(o.novice);
         EXPECT_TRUE(o.oneMatch);
       }},
      {{"--autoplay=novice"}, [](const AppOptions& o) { EXPECT_TRUE(o.novice); }},
      {{"--seed", "3"},
       [](const AppOptions& o) {
         EXPECT_FALSE(o.autoplay);
         EXPECT_FALSE(o.novice);
       }},
      {{"--width", "2340"},
       [](const AppOptions& o) {
         EXPECT_EQ(o.width, 2340);
         EXPECT_EQ(o.height, 0);
       }},
      {{"--daily", "--date", "2027-01-04"},
       [](const AppOptions& o) {
         EXPECT_TRUE(o.daily);
         EXPECT_EQ(o.date->number(), 20270104);
         EXPECT_FALSE(o.duel);
       }},
      {{"--date=2024-02-29"},
       [](const AppOptions& o) {
         EXPECT_FALSE(o.daily);
         EXPECT_EQ(o.date->text(), "2024-02-29");
       }},
      // The link is read when the run starts: a bad one leads to the menu, not out.
      {{"--duel", "1-0-20-3-2--abcd"},
       [](const AppOptions& o) { EXPECT_EQ(o.duel, "1-0-20-3-2--abcd"); }},
      {{"--duel", "not a link"}, [](const AppOptions& o) { EXPECT_EQ(o.duel, "not a link"); }},
  };
  for (const auto& c : cases) {
    std::string joined;
    for (const auto& a : c.args) joined += a + " ";
    SCOPED_TRACE(joined);
    CommandLineResult r = parse(c.args);
    ASSERT_TRUE(r.options) << r.message;
    EXPECT_EQ(r.exitCode, 0);
    c.check(*r.options);
  }
}

// One refused command line. The text in mentions is looked for in the first line of the message
// only, so finding it in the usage that follows does not count.
struct BadCase {
  std::vector<std::string> args;
  std::string mentions;  // what the error line must name
};

TEST(CommandLine, WrongFlagsAndValuesExitWithTwo) {
  const std::string input = existingFile();
  std::vector<BadCase> cases = {
      {{"--fast"}, "--headless"},
      {{"--headless", "--every", "1"}, "--record"},
      {{"--headless", "--record", "/tmp/shots"}, "--every"},
      {{"--bogus"}, "unexpected argument \"--bogus\""},
      {{"stray"}, "unexpected argument \"stray\""},
      {{"a", "b", "c", "d", "e"}, "unexpected arguments \"a\", \"b\", \"c\" and 2 more"},
      {{"--headless=maybe"}, "--headless: expected no value, true or false, got "},
      {{"--seconds", "abc"}, "--seconds"},
      {{"--seconds", "0"}, "--seconds"},
      {{"--seconds", "-3"}, "--seconds"},
      {{"--seconds"}, "--seconds"},
      {{"--seed", "x1"}, "--seed"},
      {{"--seed", "-5"}, "--seed"},
      {{"--seed", "99999999999999999999999"}, "--seed"},
      {{"--headless", "--record", "/tmp/s", "--every", "0"}, "--every"},
      {{"--input", "/no/such/replay.txt"}, "--input: no such file: \"/no/such/replay.txt\""},
      {{"--input", "/tmp"}, "--input: is a folder: \"/tmp\""},
      {{"--screenshot", "/no/such/folder/x.png"}, "/no/such/folder"},
      {{"--record-input", "/no/such/folder/in.txt"}, "/no/such/folder"},
      {{"--scene"}, "--scene"},
      {{"--fps", "0"}, "--fps"},
      {{"--fps", "0.5"}, "--fps"},
      {{"--fps", "1001"}, "--fps"},
      {{"--fps", "fast"}, "--fps"},
      {{"--headless", "--fast", "--fps", "30"}, "--fps"},
      {{"--ads", "sometimes"}, "--ads"},
      {{"--ads", "Fast"}, "--ads"},
      {{"--ads"}, "--ads"},
      {{"--autoplay", "expert"}, "--autoplay: expected novice or nothing, got \"expert\""},
      // Only a bare --autoplay means the computer player: an empty value is refused.
      {{"--autoplay", ""}, "--autoplay: expected novice or nothing, got \"\""},
      {{"--autoplay="}, "--autoplay: expected novice or nothing, got \"\""},
      {{"--autoplay", "", "--seed", "3"}, "--autoplay: expected novice or nothing, got \"\""},
      {{"--autoplay", "Novice"}, "--autoplay"},
      {{"--one-match"}, "--autoplay"},
      {{"--width", "0"}, "--width"},
      {{"--width", "16385"}, "--width"},
      {{"--height", "-600"}, "--height"},
      {{"--height", "6x0"}, "--height"},
      // A scene that is not there, or a path instead of a name, lists the scenes there are.
      {{"--scene", "Nowhere"},
       "no scene \"Nowhere\" (the scenes are: Armoury, BirdHunt, Game, Menu"},
      {{"--scene", "../../etc/passwd"}, "no scene \"../../etc/passwd\" (the scenes are: "},
      {{"--scene", "/etc/passwd"}, "no scene \"/etc/passwd\" (the scenes are: "},
      {{"--scene", "scenes/Game"}, "no scene \"scenes/Game\""},
      {{"--scene", ""},
       "--scene: expected a scene name (the scenes are: Armoury, BirdHunt, Game, Menu"},
      {{"--scene="}, "--scene"},
      // An empty folder would silently mean the default one (the player's real store).
      {{"--data-dir", ""}, "--data-dir: expected a folder"},
      {{"--data-dir="}, "--data-dir"},
      {{"--headless", "--record", "", "--every", "1"}, "--record: expected a folder"},
      {{"--date", "2027-02-30"}, "--date: expected a day as YYYY-MM-DD, got \"2027-02-30\""},
      {{"--date", "04/01/2027"}, "--date: expected a day as YYYY-MM-DD"},
      {{"--date", "2027-01-04\x1b[2J"}, "got \"2027-01-04\\x1b[2J\""},
      {{"--date"}, "--date"},
      {{"--daily", "--scene", "Menu"}, "--daily"},
      {{"--duel", "1-2", "--daily"}, "--duel"},
      {{"--duel", "1-2", "--scene", "Game"}, "--duel"},
      {{"--duel"}, "--duel"},
  };
  for (const auto& c : cases) {
    std::string joined;
    for (const auto& a : c.args) joined += a + " ";
    SCOPED_TRACE(joined);
    CommandLineResult r = parse(c.args);
    EXPECT_FALSE(r.options);
    EXPECT_EQ(r.exitCode, 2);
    std::string firstLine = r.message.substr(0, r.message.find('\n'));
    EXPECT_EQ(firstLine.rfind("fletch: error: ", 0), 0u) << firstLine;
    EXPECT_NE(firstLine.find(c.mentions), std::string::npos) << firstLine;
    // The usage follows the error.
    EXPECT_NE(r.message.find("--headless"), std::string::npos);
    EXPECT_NE(r.message.find("Usage"), std::string::npos) << r.message;
  }
}

// A value that reaches a message is quoted as all outside text is: it cannot forge a line,
// drive the terminal or flood it, whichever option it came with.
TEST(CommandLine, EveryValueInAnErrorIsQuotedEscapedAndCut) {
  const std::string forged = "novice\nfletch: error: forged line";
  const std::string colour = "\x1b[31mred\x1b[0m";
  const std::string huge(100000, '7');
  struct Case {
    std::vector<std::string> args;
    std::string shows;  // the value as the error line shows it
  } cases[] = {
      {{"--autoplay", forged}, "\"novice\\nfletch: error: forged line\""},
      {{"--seed", forged}, "\"novice\\nfletch: error: forged line\""},
      {{"--ads", colour}, "\"\\x1b[31mred\\x1b[0m\""},
      {{"--width", colour}, "\"\\x1b[31mred\\x1b[0m\""},
      {{"--height",
        "\xc2\x9b"
        "31m"},
       "\"\\u009b31m\""},
      {{"--seconds", forged}, "\"novice\\nfletch"},
      {{"--fps", forged}, "\"novice\\nfletch"},
      {{"--headless", "--record", "/tmp", "--every", forged}, "\"novice\\nfletch"},
      {{"--scene", forged}, "\"novice\\nfletch"},
      {{"--data-dir="}, "--data-dir"},
      {{"--input", "/no/" + forged}, "\"/no/novice\\nfletch"},
      {{"--screenshot", "/no/" + forged + "/x.png"}, "\"/no/novice\\nfletch"},
      {{"--record-input", "/no/" + colour + "/x"}, "\"/no/\\x1b[31mred"},
      {{forged}, "\"novice\\nfletch"},
      {{"--" + colour}, "\"--\\x1b[31mred"},
      {{"--headless=" + colour}, "\\x1b[31mred"},
      {{"--debug-keys=" + colour}, "--debug-keys: expected no value, true or false, got \"\\x1b"},
      {{"--daily=" + forged}, "--daily: expected no value, true or false, got \"novice\\n"},
      {{"--date", forged}, "--date: expected a day as YYYY-MM-DD, got \"novice\\nfletch"},
      {{"--date", huge}, "(100000 bytes)"},
      {{"--width", huge}, "\"" + std::string(40, '7') + "...\" (100000 bytes)"},
      {{"--seed", huge}, "(100000 bytes)"},
      {{"--ads", huge}, "(100000 bytes)"},
      {{huge}, "(100000 bytes)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0].substr(0, 60));
    CommandLineResult r = parse(c.args);
    EXPECT_EQ(r.exitCode, 2);
    std::string firstLine = r.message.substr(0, r.message.find('\n'));
    EXPECT_NE(firstLine.find(c.shows), std::string::npos) << firstLine;
    EXPECT_LT(firstLine.size(), 300u) << firstLine;
    // One error line; nothing of the value reaches the terminal raw.
    size_t errorLines = 0;
    for (size_t at = 0; at != std::string::npos; at = r.message.find('\n', at + 1))
      errorLines += r.message.compare(at ? at + 1 : 0, 7, "fletch:") == 0;
    EXPECT_EQ(errorLines, 1u) << r.message;
    EXPECT_EQ(r.message.find('\x1b'), std::string::npos);
    EXPECT_EQ(r.message.find("\xc2\x9b"), std::string::npos);
  }
}

// Started with no scenes in reach, the error says where the assets were looked for.
TEST(CommandLine, ASceneWithNoScenesAroundSaysWhereTheAssetsWereLookedFor) {
  // The process id in the name keeps test processes running at the same time out of each other's
  // folder.
  auto empty = std::filesystem::temp_directory_path() /
               ("fletch-cli-noscenes-" + std::to_string(::getpid()));
  std::filesystem::create_directories(empty);
  const char* old = std::getenv("FLETCH_ASSETS");
  // Copied before setenv, which may invalidate the pointer that getenv returned. The pointer
  // itself is used afterwards only to tell whether the variable was set.
  std::string saved = old ? old : "";
  setenv("FLETCH_ASSETS", empty.c_str(), 1);
  CommandLineResult r = parse({"--scene", "Menu"});
  // Put back before the checks, so other tests in this process find the scenes again. A variable
  // that was unset is removed rather than left as an empty string, which getenv would report as
  // present.
  if (old) {
    setenv("FLETCH_ASSETS", saved.c_str(), 1);
  } else {
    unsetenv("FLETCH_ASSETS");
  }
  // The folder can go now: the message is already built, and the check below needs only the path
  // as text.
  std::filesystem::remove_all(empty);
  EXPECT_EQ(r.exitCode, 2);
  std::string firstLine = r.message.substr(0, r.message.find('\n'));
  EXPECT_NE(firstLine.find("no scene \"Menu\" (no scenes found; looked for the assets folder in "
                           "FLETCH_ASSETS=\"" +
                           empty.string() + "\")"),
            std::string::npos)
      << firstLine;
}

// Both flags give no options yet exit code 0, so a caller has to look at options, not at the exit
// code, to know whether to start a run.
TEST(CommandLine, HelpAndVersionPrintAndExitWithZero) {
  CommandLineResult help = parse({"--help"});
  EXPECT_FALSE(help.options);
  EXPECT_EQ(help.exitCode, 0);
  for (const char* flag :
       {"--headless", "--scene", "--seconds", "--fast", "--seed", "--data-dir", "--log-time",
        "--screenshot", "--record", "--every", "--input", "--record-input", "--version", "--width",
        "--height", "--fps", "--stats"})
    EXPECT_NE(help.message.find(flag), std::string::npos) << flag;
  // --seconds counts frame time before the time scale, so it must not claim game time.
  EXPECT_EQ(help.message.find("game time"), std::string::npos) << help.message;
  // The help has to tell the player that a paused match still uses up the --seconds limit.
  EXPECT_NE(help.message.find("paused time counts"), std::string::npos) << help.message;

  CommandLineResult version = parse({"--version"});
  EXPECT_FALSE(version.options);
  EXPECT_EQ(version.exitCode, 0);
  // Compares the whole message, so extra text such as the usage would fail the test. The
  // std::string on the left makes the + signs join strings.
  EXPECT_EQ(version.message, std::string("fletch ") + FLETCH_VERSION + "\n");
}

}  // namespace
}  // namespace fletch
