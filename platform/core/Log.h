// The log: the game's plain lines go to standard output exactly as written; the engine's own
// warnings and errors go to standard error. Every line is also kept for tests to read.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace fletch {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  // A game line, to standard output (and the capture).
  void info(std::string_view text);
  // An engine warning, to standard error with a "warning: " prefix.
  void warning(std::string_view text);
  // An engine error, to standard error with an "error: " prefix.
  void error(std::string_view text);

  // Whether lines are printed at all; tests keep them in memory only.
  void setEcho(bool echo) { echo_ = echo; }
  // Text put before every printed game line (the frame and clock of --log-time).
  void setPrefix(std::function<std::string()> prefix) { prefix_ = std::move(prefix); }
  // Keep at most this many lines in memory (0: keep none); a long run must not grow without end.
  void setCapacity(size_t lines) { capacity_ = lines; }

  const std::vector<LogLine>& lines() const { return lines_; }
  // The game lines only, in order.
  std::vector<std::string> infoLines() const;
  // How many captured lines (any level) contain the text.
  int count(std::string_view text) const;
  bool contains(std::string_view text) const { return count(text) > 0; }
  void clear() { lines_.clear(); }

 private:
  void add(LogLevel level, std::string_view text);

  std::vector<LogLine> lines_;
  std::function<std::string()> prefix_;
  size_t capacity_ = 200000;
  bool echo_ = true;
};

}  // namespace fletch
