// The engine's services, by type: the engine provides its subsystems, settings, assets, log,
// clock and screen when it is made, and the parts below it (bodies, cameras, sound sources,
// the renderer, the advertising stand-in) ask for them here instead of reaching up to the
// engine that owns them.
#pragma once

#include <map>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "platform/core/ScriptError.h"

namespace fletch {

class Services {
 public:
  // Services of the running engine from here on, until it goes (engines nest in tests).
  Services();
  ~Services();
  Services(const Services&) = delete;
  Services& operator=(const Services&) = delete;

  // The services of the running engine (the last made of those still alive); throws
  // ScriptError when there is none.
  static Services& current();
  static bool exists() { return !live_.empty(); }
  // The running engine's T, or null when no engine runs or it provides none (for the parts
  // that also work on their own, such as a renderer made before any engine).
  template <class T>
  static T* running() {
    return live_.empty() ? nullptr : live_.back()->find<T>();
  }

  // Registers `service` as the one T (replacing any earlier one); it must outlive its entry.
  // A const T is asked for as get<const T>().
  template <class T>
  void provide(T& service) {
    entries_[key<T>()] = const_cast<void*>(static_cast<const void*>(&service));
  }
  // Takes the T away: from here on get<T>() throws.
  template <class T>
  void withdraw() {
    entries_.erase(key<T>());
  }
  // The T, or null when none is provided.
  template <class T>
  T* find() const {
    auto it = entries_.find(key<T>());
    return it == entries_.end() ? nullptr : static_cast<T*>(it->second);
  }
  // The T; throws ScriptError naming the type when none is provided.
  template <class T>
  T& get() const {
    if (T* s = find<T>()) return *s;
    throw ScriptError("no " + typeName(typeid(T)) + " service is running");
  }

 private:
  // Keyed by pointer type, so that a service provided const is never handed out mutable.
  template <class T>
  static std::type_index key() {
    return std::type_index(typeid(T*));
  }
  static std::string typeName(const std::type_info& type);

  static inline std::vector<Services*> live_;
  std::map<std::type_index, void*> entries_;
};

}  // namespace fletch
