// A template: a stored object (with its children and components) that code clones into the
// scene. Scene files name templates by path ("templates/arrow.json").
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/Fields.h"

namespace fletch {

struct TemplateDef {
  std::string file;       // as given, relative to the assets folder
  nlohmann::json object;  // the object definition
};

struct TemplateRef {
  std::shared_ptr<const TemplateDef> def;
  bool empty() const { return !def; }
  explicit operator bool() const { return bool(def); }
  const std::string& path() const;
};

template <>
struct FieldCodec<TemplateRef> {
  static void read(const nlohmann::json& j, TemplateRef& out, LoadContext& ctx);
};

}  // namespace fletch
