// Component classes by their registered name, so that scene files can name them.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Component.h"

namespace fletch {

class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;
  static ComponentRegistry& instance();
  void add(const std::string& name, Factory factory) { factories_[name] = std::move(factory); }
  // A new component of that class, or null when no class has that name.
  std::unique_ptr<Component> create(std::string_view name) const;
  bool has(std::string_view name) const { return factories_.find(name) != factories_.end(); }

 private:
  std::map<std::string, Factory, std::less<>> factories_;
};

template <class T>
struct ComponentRegistrar {
  ComponentRegistrar() {
    ComponentRegistry::instance().add(T::kTypeName, [] { return std::make_unique<T>(); });
  }
};

}  // namespace fletch

// Registers a component class under its name; put it in the class's .cpp file.
#define FLETCH_REGISTER(T) static const ::fletch::ComponentRegistrar<T> fletchRegistrar_##T
