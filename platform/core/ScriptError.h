// The one error a script step can raise: an empty reference used, a component missing.
// The frame loop catches it around every step, logs it with the class and step, and goes on.
#pragma once

#include <stdexcept>
#include <string>

namespace fletch {

class ScriptError : public std::runtime_error {
 public:
  explicit ScriptError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace fletch
