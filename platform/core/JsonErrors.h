// Parsing JSON text with an error that names the file, line and column. Every file the game
// reads (scenes, templates, project settings, preferences, replays) goes through here, so a
// hostile file meets the same limits everywhere: nesting no deeper than kMaxJsonDepth, and
// numbers that fit a double.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace fletch {

// Deep enough for any real file (a scene nests two levels per object), shallow enough that
// code walking the value recursively cannot run out of stack.
constexpr int kMaxJsonDepth = 256;

struct JsonProblem {
  size_t line = 1;
  size_t column = 1;
  std::string what;  // "malformed JSON: ...", without the place
};

// The parsed value, or nothing with `problem` saying where and what.
std::optional<nlohmann::json> parseJson(std::string_view text, JsonProblem* problem);

// The text in double quotes for a message, cut to its first `max` bytes (whole UTF-8
// characters) with "..." and the full length when longer, so that one huge value cannot
// flood the log; quotes, backslashes, control characters and bytes that are not UTF-8 are
// escaped (\", \\, \n, \x1b, \u009b), so that it cannot forge a line or reach the terminal.
// Every message that quotes text from outside (files, the command line) quotes it with this.
std::string shortQuote(std::string_view text, size_t max = 40);
// A path for a message (a file or folder named on the command line, the store's file), quoted
// the same way with room for a deep folder: its first kPathQuoteBytes.
constexpr size_t kPathQuoteBytes = 160;
std::string quotePath(std::string_view path);

// Throws std::runtime_error "FILE:LINE:COLUMN: what was wrong".
nlohmann::json parseJsonOrThrow(const std::string& text, const std::string& file);

}  // namespace fletch
