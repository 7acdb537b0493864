/*
 * Prints each line when echo is on and then keeps a copy in memory, which infoLines and count read
 * back. The three public calls all pass through add, which picks the stream and the prefix by
 * level.
 */
#include "platform/core/Log.h"

#include <cstdio>

namespace fletch {

void Log::add(LogLevel level, std::string_view text) {
  if (echo_) {
    std::string prefix = prefix_ ? prefix_() : std::string();
    if (level == LogLevel::Info) {
      std::fprintf(stdout, "%s%.*s\n", prefix.c_str(), int(text.size()), text.data());
      std::fflush(stdout);
    } else {
      const char* kind = level == LogLevel::Warning ? "warning" : "error";
      std::fprintf(stderr, "%sfletch: %s: %.*s\n", prefix.c_str(), kind, int(text.size()),
                   text.data());
    }
  }
  if (capacity_ == 0) return;
  // At capacity the older half goes in one erase, so the cost of shifting is paid rarely: at
  // 200000 lines, 100000 are dropped and the next 99999 adds shift nothing.
  if (lines_.size() >= capacity_) lines_.erase(lines_.begin(), lines_.begin() + capacity_ / 2);
  lines_.push_back({level, std::string(text)});
}

void Log::info(std::string_view text) {
  add(LogLevel::Info, text);
}
void Log::warning(std::string_view text) {
  add(LogLevel::Warning, text);
}
void Log::error(std::string_view text) {
  add(LogLevel::Error, text);
}

std::vector<std::string> Log::infoLines() const {
  std::vector<std::string> out;
  for (const auto& l : lines_)
    if (l.level == LogLevel::Info) out.push_back(l.text);
  return out;
}

int Log::count(std::string_view text) const {
  int n = 0;
  for (const auto& l : lines_)
    if (l.text.find(text) != std::string::npos) ++n;
  return n;
}

}  // namespace fletch
