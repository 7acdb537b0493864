#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <memory>
#include <vector>

#include "platform/core/AssetStore.h"
#include "platform/core/JsonErrors.h"

namespace fletch {

namespace {

// A file that the run will write: its folder must exist now, not fail after a long run.
const CLI::Validator kWritableFile(
    [](std::string& path) -> std::string {
      std::filesystem::path p(path);
      if (p.empty() || p.filename().empty()) return "not a file name: " + path;
      std::filesystem::path dir = p.parent_path();
      std::error_code ec;
      if (!dir.empty() && !std::filesystem::is_directory(dir, ec))
        return "folder does not exist: " + dir.string();
      if (std::filesystem::is_directory(p, ec)) return "is a folder: " + path;
      return {};
    },
    "", "");

// A folder the run reads or writes: an empty name would quietly mean the default one (for
// --data-dir the player's real store).
const CLI::Validator kFolderName(
    [](std::string& path) -> std::string { return path.empty() ? "expected a folder" : ""; }, "",
    "");

// CLI11's own range check prints the largest double in full; this says it plainly.
const CLI::Validator kAboveZero(
    [](std::string& text) -> std::string {
      double v = 0;
      if (!CLI::detail::lexical_cast(text, v) || !(v > 0) || v > 1e9)
        return "expected a number of seconds above 0, got " + text;
      return {};
    },
    "", "");

const CLI::Validator kFrameRate(
    [](std::string& text) -> std::string {
      double v = 0;
      if (!CLI::detail::lexical_cast(text, v) || !(v >= 1) || v > 1000)
        return "expected frames a second from 1 to 1000, got " + text;
      return {};
    },
    "", "");

// An unsigned parse would wrap "-5" around to a huge seed.
const CLI::Validator kWholeNumber(
    [](std::string& text) -> std::string {
      uint64_t v = 0;
      auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
      if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        return "expected a whole number from 0 to 18446744073709551615, got " + text;
      return {};
    },
    "", "");

// A window or surface side: large phones are 3200 pixels long, and SDL refuses above 16384.
const CLI::Validator kScreenSide(
    [](std::string& text) -> std::string {
      int v = 0;
      auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
      if (text.empty() || ec != std::errc() || end != text.data() + text.size() || v < 1 ||
          v > 16384)
        return "expected a whole number of pixels from 1 to 16384, got " + text;
      return {};
    },
    "", "");

// The scenes there are: the names of the files in the assets' scenes folder.
std::vector<std::string> availableScenes() {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry :
       std::filesystem::directory_iterator(AssetStore::defaultRoot() / "scenes", ec))
    if (entry.path().extension() == ".json" && entry.is_regular_file(ec))
      names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Only a scene that is there: a name is never read as a path.
const CLI::Validator kSceneName(
    [](std::string& name) -> std::string {
      std::vector<std::string> scenes = availableScenes();
      if (std::find(scenes.begin(), scenes.end(), name) != scenes.end()) return {};
      std::string list;
      for (const auto& s : scenes) list += (list.empty() ? "" : ", ") + s;
      return (name.empty() ? std::string("expected a scene name")
                           : "no scene " + shortQuote(name)) +
             (list.empty() ? " (no scenes found; looked for the assets folder in " +
                                 AssetStore::searchedRoots() + ")"
                           : " (the scenes are: " + list + ")");
    },
    "", "");

std::unique_ptr<CLI::App> makeParser(AppOptions& o, double& seconds, double& fps) {
  auto app = std::make_unique<CLI::App>("Fletch: an archery duel and a bird hunt.", "fletch");
  app->set_version_flag("--version", std::string("fletch ") + FLETCH_VERSION,
                        "Print the version and exit");
  CLI::Option* headless =
      app->add_flag("--headless", o.headless, "No window: off-screen software rendering, no sound");
  CLI::Option* sceneOption =
      app->add_option("--scene", o.scene, "Start in this scene instead of the start-up scene")
          ->check(kSceneName)
          ->type_name("NAME");
  app->add_option("--seconds", seconds,
                  "Stop after N seconds of running, unscaled: paused time counts")
      ->check(kAboveZero)
      ->type_name("N");
  CLI::Option* fast =
      app->add_flag("--fast", o.fast, "Fixed 1/60 s frames without waiting for real time")
          ->needs(headless);
  app->add_option("--fps", fps, "Frames a second (default: the display's refresh rate, or 60)")
      ->check(kFrameRate)
      ->excludes(fast)
      ->type_name("N");
  app->add_option("--width", o.width, "Width of the window or headless surface (default 1280)")
      ->check(kScreenSide)
      ->type_name("PIXELS");
  app->add_option("--height", o.height, "Height of the window or headless surface (default 720)")
      ->check(kScreenSide)
      ->type_name("PIXELS");
  app->add_option("--seed", o.seed, "Seed of the random source (default 1)")
      ->check(kWholeNumber)
      ->type_name("N");
  app->add_option("--data-dir", o.dataDir, "Folder of the preferences file")
      ->check(kFolderName)
      ->type_name("DIR");
  app->add_flag("--log-time", o.logTime, "Prefix log lines with the frame and the game clock");
  app->add_flag("--stats", o.stats,
                "Print when the first frame is shown and, at the end, the frames drawn and "
                "their cost");
  app->add_option("--screenshot", o.screenshot, "Save the last frame as a PNG")
      ->check(kWritableFile)
      ->type_name("FILE");
  CLI::Option* record =
      app->add_option("--record", o.recordDir, "Save numbered PNGs into DIR during the run")
          ->check(kFolderName)
          ->type_name("DIR");
  CLI::Option* every =
      app->add_option("--every", o.every, "Seconds of running between PNGs, counted as --seconds")
          ->check(kAboveZero)
          ->type_name("SECONDS")
          ->needs(record);
  record->needs(every);
  app->add_option("--input", o.inputFile, "Play back the input events of FILE")
      ->check(CLI::ExistingFile.description(""))
      ->type_name("FILE");
  app->add_option("--record-input", o.recordInputFile, "Write this run's input events to FILE")
      ->check(kWritableFile)
      ->type_name("FILE");
  CLI::Option* autoplay =
      app->add_option_function<std::string>(
             "--autoplay",
             [&o](const std::string& kind) {
               if (!kind.empty() && kind != "novice")
                 throw CLI::ValidationError("--autoplay",
                                            "expected novice or nothing, got " + kind);
               o.autoplay = true;
               o.novice = kind == "novice";
             },
             "A computer player plays the player's turns; KIND novice plays as a new player")
          ->expected(0, 1)
          ->type_name("[KIND]");
  app->add_flag("--one-match", o.oneMatch, "With --autoplay: stop once the first match is over")
      ->needs(autoplay);
  app->add_flag("--debug-keys", o.debugKeys,
                "The test keys: D and E take 10 health off you or the rival");
  app->add_option_function<std::string>(
         "--ads",
         [&o](const std::string& name) {
           auto mode = parseAdsMode(name);
           if (!mode)
             throw CLI::ValidationError("--ads", "expected fast, slow, fail or off, got " + name);
           o.ads = *mode;
         },
         "Stand-in adverts: fast (load in 1 s, default), slow (20 s), fail (never), off")
      ->type_name("MODE");
  app->add_option_function<std::string>(
         "--date",
         [&o](const std::string& text) {
           o.date = CalendarDate::parse(text);
           if (!o.date)
             throw CLI::ValidationError("--date",
                                        "expected a day as YYYY-MM-DD, got " + shortQuote(text));
         },
         "Count this day as today for the daily duel (default: today in UTC)")
      ->type_name("YYYY-MM-DD");
  CLI::Option* daily =
      app->add_flag("--daily", o.daily, "Start in the daily duel")->excludes(sceneOption);
  app->add_option_function<std::string>(
         "--duel", [&o](const std::string& text) { o.duel = text; },
         "Start in the challenge of a link's TEXT (as CHALLENGE copies it)")
      ->excludes(sceneOption)
      ->excludes(daily)
      ->type_name("TEXT");
  app->footer(
      "--input files hold one JSON event a line, e.g. {\"frame\": 120, \"key\": \"P\", "
      "\"action\": \"down\"}.\nExit codes: 0 done, 1 could not run, 2 wrong command line or "
      "input file.");
  return app;
}

}  // namespace

std::string CommandLine::usage() {
  AppOptions o;
  double seconds = 0, fps = 0;
  return makeParser(o, seconds, fps)->help();
}

CommandLineResult CommandLine::parse(int argc, const char* const* argv) {
  CommandLineResult result;
  AppOptions o;
  double seconds = 0, fps = 0;
  try {
    auto app = makeParser(o, seconds, fps);
    try {
      app->parse(argc, argv);
      if (app->count("--seconds")) o.seconds = seconds;
      if (app->count("--fps")) o.fps = fps;
      result.options = o;
    } catch (const CLI::CallForHelp&) {
      result.message = app->help();
    } catch (const CLI::CallForVersion& e) {
      result.message = std::string(e.what()) + "\n";
    } catch (const CLI::ParseError& e) {
      result.exitCode = 2;
      result.message = std::string("fletch: error: ") + e.what() + "\n\n" + app->help();
    }
  } catch (const std::exception& e) {
    result.options.reset();
    result.exitCode = 2;
    result.message = std::string("fletch: error: ") + e.what() + "\n";
  }
  return result;
}

}  // namespace fletch
