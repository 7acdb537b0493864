#include "platform/core/JsonErrors.h"

#include <stdexcept>

namespace fletch {

nlohmann::json parseJsonOrThrow(const std::string& text, const std::string& file) {
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    size_t line = 1, col = 1;
    size_t end = e.byte == 0 ? 0 : std::min<size_t>(e.byte - 1, text.size());
    for (size_t i = 0; i < end; ++i) {
      if (text[i] == '\n') {
        ++line;
        col = 1;
      } else {
        ++col;
      }
    }
    std::string what = e.what();
    // nlohmann's text repeats the byte position; keep only its explanation.
    if (auto p = what.find("error while parsing"); p != std::string::npos) what = what.substr(p);
    throw std::runtime_error(file + ":" + std::to_string(line) + ":" + std::to_string(col) +
                             ": malformed JSON: " + what);
  }
}

}  // namespace fletch
