// The command line of the fletch executable: argv in, run options (or a message and an exit
// code) out. Parsing touches nothing but the file system checks of its paths, so tests can
// run it as a table.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/CalendarDate.h"
#include "platform/services/AdsMode.h"

namespace fletch {

struct AppOptions {
  // No window: SDL's dummy video, software rendering, dummy audio.
  bool headless = false;
  // The scene to start in; empty means the start-up scene of assets/project.json.
  std::string scene;
  // Stop after this many seconds of run time (unscaled, so a paused game still stops).
  std::optional<double> seconds;
  // Headless only: every frame lasts 1/60 s and nothing waits for real time.
  bool fast = false;
  // Frames a second to pace the loop at; unset means the display's refresh rate (60 when
  // unknown, and headless).
  std::optional<double> fps;
  // Print when the first frame is shown and, at the end, how many frames were drawn and what
  // a frame cost the main thread (tools/measure_window reads them).
  bool stats = false;
  // Size of the window in points, or of the headless surface in pixels; 0 takes the size of
  // assets/project.json. Headless screenshots at 900 x 600 or 2340 x 1080 show the HUD at
  // 3:2 and 19.5:9.
  int width = 0;
  int height = 0;
  // Seed of the shared random source.
  uint64_t seed = 1;
  // Preferences folder; empty means Prefs::defaultDataDir().
  std::filesystem::path dataDir;
  // Put "[frame clock] " before every log line.
  bool logTime = false;
  // PNG of the last frame; empty for none.
  std::filesystem::path screenshot;
  // Folder for numbered PNGs taken every `every` seconds of run time; empty for none.
  std::filesystem::path recordDir;
  double every = 0;
  // Input events to play back, and the file to write this run's input events to.
  std::filesystem::path inputFile;
  std::filesystem::path recordInputFile;
  // A computer player plays through the input path; with oneMatch the run ends a few seconds
  // after the first match's results appear. The novice aims as a new player would.
  bool autoplay = false;
  bool novice = false;
  bool oneMatch = false;
  // The test keys D and E (10 health off the player or the rival) work only with this.
  bool debugKeys = false;
  // The stand-in advertising service: adverts load after 1 s (fast), 20 s (slow), never
  // (fail), or there is none (off).
  AdsMode ads = AdsMode::Fast;
  // The day the daily duel counts as today; unset means today in UTC.
  std::optional<CalendarDate> date;
  // Start in the daily duel.
  bool daily = false;
  // Start in the challenge of this link's text (read when the run starts: a link that cannot
  // be read leads to the menu with a message).
  std::optional<std::string> duel;
};

struct CommandLineResult {
  // Set when the game should run; otherwise `exitCode` and `message` say what to do.
  std::optional<AppOptions> options;
  // 0 after --help or --version, 2 for a wrong flag or value.
  int exitCode = 0;
  // Usage or version text (for standard output), or one error line and the usage (standard
  // error, when exitCode is not 0).
  std::string message;
};

class CommandLine {
 public:
  // Parses argv (argv[0] is the program name); never throws.
  static CommandLineResult parse(int argc, const char* const* argv);
  // The usage text, as --help prints it.
  static std::string usage();
  // A value of the command line as every message shows it: quoted as all outside text is,
  // control characters escaped and cut to its first 40 bytes, so it can neither forge a line,
  // drive the terminal nor flood it. Options' checks quote through it; a path named on the
  // command line goes through quotePath (JsonErrors.h) instead, which keeps more of it.
  static std::string quote(std::string_view value);
};

}  // namespace fletch
