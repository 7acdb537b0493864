// Parsing JSON text with an error that names the file, line and column.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace fletch {

// Throws std::runtime_error "FILE:LINE:COLUMN: what was wrong".
nlohmann::json parseJsonOrThrow(const std::string& text, const std::string& file);

}  // namespace fletch
