#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/AssetStore.h"
#include "platform/core/JsonErrors.h"

namespace fletch {

namespace {

// The refusal of an option's value: "OPTION: expected WHAT, got "VALUE"". A new option's
// checks refuse through this or valueCheck, which quote the value (CommandLine::quote).
CLI::ValidationError refuseValue(const std::string& option, const std::string& what,
                                 std::string_view value) {
  return CLI::ValidationError(option, "expected " + what + ", got " + CommandLine::quote(value));
}

// A check of an option's value: `accepts` says whether the text is good; a refusal reads
// "expected WHAT, got "VALUE"".
CLI::Validator valueCheck(std::string what, std::function<bool(const std::string&)> accepts) {
  return CLI::Validator(
      [what = std::move(what), accepts = std::move(accepts)](std::string& text) -> std::string {
        return accepts(text) ? std::string()
                             : "expected " + what + ", got " + CommandLine::quote(text);
      },
      "", "");
}

// A file that the run will write: its folder must exist now, not fail after a long run.
const CLI::Validator kWritableFile(
    [](std::string& path) -> std::string {
      std::filesystem::path p(path);
      if (p.empty() || p.filename().empty()) return "expected a file name, got " + quotePath(path);
      std::filesystem::path dir = p.parent_path();
      std::error_code ec;
      if (!dir.empty() && !std::filesystem::is_directory(dir, ec))
        return "folder does not exist: " + quotePath(dir.string());
      if (std::filesystem::is_directory(p, ec)) return "is a folder: " + quotePath(path);
      return {};
    },
    "", "");

// A file the run reads.
const CLI::Validator kExistingFile(
    [](std::string& path) -> std::string {
      std::error_code ec;
      if (std::filesystem::is_regular_file(path, ec)) return {};
      return (std::filesystem::is_directory(path, ec) ? "is a folder: " : "no such file: ") +
             quotePath(path);
    },
    "", "");

// A folder the run reads or writes: an empty name would quietly mean the default one (for
// --data-dir the player's real store).
const CLI::Validator kFolderName =
    valueCheck("a folder", [](const std::string& path) { return !path.empty(); });

// CLI11's own range check prints the largest double in full; this says it plainly.
const CLI::Validator kAboveZero =
    valueCheck("a number of seconds above 0", [](const std::string& text) {
      double v = 0;
      return CLI::detail::lexical_cast(text, v) && v > 0 && v <= 1e9;
    });

const CLI::Validator kFrameRate =
    valueCheck("frames a second from 1 to 1000", [](const std::string& text) {
      double v = 0;
      return CLI::detail::lexical_cast(text, v) && v >= 1 && v <= 1000;
    });

// The whole text as a number, nothing before or after it.
template <class T>
bool wholeNumber(const std::string& text, T& v) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

// An unsigned parse would wrap "-5" around to a huge seed.
const CLI::Validator kWholeNumber =
    valueCheck("a whole number from 0 to 18446744073709551615", [](const std::string& text) {
      uint64_t v = 0;
      return wholeNumber(text, v);
    });

// A window or surface side: large phones are 3200 pixels long, and SDL refuses above 16384.
const CLI::Validator kScreenSide =
    valueCheck("a whole number of pixels from 1 to 16384", [](const std::string& text) {
      int v = 0;
      return wholeNumber(text, v) && v >= 1 && v <= 16384;
    });

// The scenes there are: the names of the files in the assets' scenes folder.
std::vector<std::string> availableScenes() {
  std::vector<std::string> names;
  std::error_code ec;
  // With `ec` a missing scenes folder gives an empty loop instead of an exception, so the list is
  // empty and the scene check can say where it looked.
  for (const auto& entry :
       std::filesystem::directory_iterator(AssetStore::defaultRoot() / "scenes", ec))
    if (entry.path().extension() == ".json" && entry.is_regular_file(ec))
      names.push_back(entry.path().stem().string());
  // Directory order is unspecified; sorting keeps the error message's list the same from run to
  // run.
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
                           : "no scene " + CommandLine::quote(name)) +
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
      ->check(kExistingFile)
      ->type_name("FILE");
  app->add_option("--record-input", o.recordInputFile, "Write this run's input events to FILE")
      ->check(kWritableFile)
      ->type_name("FILE");
  CLI::Option* autoplay =
      app->add_option_function<std::string>(
             "--autoplay",
             [&o](const std::string& kind) {
               if (!kind.empty() && kind != "novice")
                 throw refuseValue("--autoplay", "novice or nothing", kind);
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
           if (!mode) throw refuseValue("--ads", "fast, slow, fail or off", name);
           o.ads = *mode;
         },
         "Stand-in adverts: fast (load in 1 s, default), slow (20 s), fail (never), off")
      ->type_name("MODE");
  app->add_option_function<std::string>(
         "--date",
         [&o](const std::string& text) {
           o.date = CalendarDate::parse(text);
           if (!o.date) throw refuseValue("--date", "a day as YYYY-MM-DD", text);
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

// CLI11 reads "--autoplay ''", "--autoplay=" and a bare "--autoplay" alike, as no value; only
// the last means the computer player, so the other two are told apart here, from argv itself.
void refuseEmptyAutoplay(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i] ? argv[i] : "";
    if (arg == "--") return;
    if (arg == "--autoplay=" ||
        (arg == "--autoplay" && i + 1 < argc && argv[i + 1] && *argv[i + 1] == '\0'))
      throw refuseValue("--autoplay", "novice or nothing", "");
  }
}

// The refusal's words, with any value in them quoted: ours quote their values already; of
// CLI11's own, the arguments it did not expect and a flag given a value it cannot read are
// said again here, and anything else it says that holds a control character or runs long is
// quoted whole.
std::string refusalOf(const CLI::ParseError& e, const CLI::App& app) {
  if (dynamic_cast<const CLI::ExtrasError*>(&e)) {
    std::vector<std::string> extras = app.remaining();
    constexpr size_t kNamed = 3;
    std::string list;
    for (size_t i = 0; i < std::min(extras.size(), kNamed); ++i)
      list += (i ? ", " : "") + CommandLine::quote(extras[i]);
    if (extras.size() > kNamed) list += " and " + std::to_string(extras.size() - kNamed) + " more";
    if (!list.empty())
      return (extras.size() == 1 ? "unexpected argument " : "unexpected arguments ") + list;
  }
  std::string what = e.what();
  if (dynamic_cast<const CLI::ConversionError*>(&e)) {
    // "Could not convert: --headless = VALUE", the option being one of ours.
    const std::string lead = "Could not convert: ";
    if (auto eq = what.find(" = "); what.rfind(lead, 0) == 0 && eq != std::string::npos)
      return what.substr(lead.size(), eq - lead.size()) +
             ": expected no value, true or false, got " +
             CommandLine::quote(std::string_view(what).substr(eq + 3));
  }
  // Quotes and backslashes need no escape in a line of its own; anything else would.
  std::string asIs = "\"";
  for (char c : what) {
    if (c == '"' || c == '\\') asIs += '\\';
    asIs += c;
  }
  if (shortQuote(what, 300) == asIs + "\"") return what;
  return "the command line was refused: " + shortQuote(what, 200);
}

}  // namespace

std::string CommandLine::quote(std::string_view value) {
  return shortQuote(value);
}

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
      refuseEmptyAutoplay(argc, argv);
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
      result.message = "fletch: error: " + refusalOf(e, *app) + "\n\n" + app->help();
    }
  } catch (const std::exception& e) {
    result.options.reset();
    result.exitCode = 2;
    result.message = "fletch: error: " + shortQuote(e.what(), 200) + "\n";
  }
  return result;
}

}  // namespace fletch
