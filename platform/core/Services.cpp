/*
 * Living instances stand in a list in order of construction, and the last one is current.
 */
#include "platform/core/Services.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#if __has_include(<cxxabi.h>)
#include <cxxabi.h>
#endif

namespace fletch {

Services::Services() {
  live_.push_back(this);
}

Services::~Services() {
  // Erased by value, as an instance may go before a later one.
  std::erase(live_, this);
}

Services& Services::current() {
  if (live_.empty()) throw ScriptError("no engine is running");
  return *live_.back();
}

std::string Services::typeName(const std::type_info& type) {
  std::string name = type.name();
#if __has_include(<cxxabi.h>)
  int status = 0;
  // The demangled text is malloc'ed, hence std::free.
  std::unique_ptr<char, void (*)(void*)> plain(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  if (status == 0 && plain) name = plain.get();
#endif
  if (name.rfind("fletch::", 0) == 0) name.erase(0, 8);
  return name;
}

}  // namespace fletch
