// Editor fields: each component lists once the public fields a scene file may set, with the
// member it fills and whether the file must give it. The loader checks types and names.
#pragma once

#include <array>
#include <functional>
#include <glm/glm.hpp>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Ref.h"

namespace fletch {

class GameObject;
class LoadContext;

// Thrown for a bad value; the loader adds the file, the object and the field.
class FieldError : public std::runtime_error {
 public:
  explicit FieldError(const std::string& what) : std::runtime_error(what) {}
};

// How one C++ type is read from JSON. Asset types specialise this in their own headers.
template <class T, class Enable = void>
struct FieldCodec;

// A whole number that fits the 32 bits of an int field; anything else is refused, never cut.
int readFieldInt(const nlohmann::json& j);
// A number that fits a float (a larger one would become infinity).
float readFieldFloat(const nlohmann::json& j);

template <>
struct FieldCodec<int> {
  static void read(const nlohmann::json& j, int& out, LoadContext&) { out = readFieldInt(j); }
};
template <>
struct FieldCodec<float> {
  static void read(const nlohmann::json& j, float& out, LoadContext&) { out = readFieldFloat(j); }
};
template <>
struct FieldCodec<bool> {
  static void read(const nlohmann::json& j, bool& out, LoadContext&) {
    if (!j.is_boolean()) throw FieldError("expected true or false");
    out = j.get<bool>();
  }
};
template <>
struct FieldCodec<std::string> {
  static void read(const nlohmann::json& j, std::string& out, LoadContext&) {
    if (!j.is_string()) throw FieldError("expected a string");
    out = j.get<std::string>();
  }
};
template <int N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> {
  static void read(const nlohmann::json& j, glm::vec<N, float, glm::defaultp>& out, LoadContext&) {
    if (!j.is_array() || j.size() != size_t(N))
      throw FieldError("expected an array of " + std::to_string(N) + " numbers");
    for (int i = 0; i < N; ++i) {
      if (!j[i].is_number())
        throw FieldError("expected an array of " + std::to_string(N) + " numbers");
      out[i] = readFieldFloat(j[i]);
    }
  }
};
template <class T>
struct FieldCodec<std::vector<T>> {
  static void read(const nlohmann::json& j, std::vector<T>& out, LoadContext& ctx) {
    if (!j.is_array()) throw FieldError("expected an array");
    out.clear();
    out.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      try {
        FieldCodec<T>::read(j[i], out[i], ctx);
      } catch (const FieldError& e) {
        throw FieldError("entry " + std::to_string(i) + ": " + e.what());
      }
    }
  }
};

// A fixed number of values, one per slot (per difficulty level, say): a list of another length
// is refused.
template <class T, size_t N>
struct FieldCodec<std::array<T, N>> {
  static void read(const nlohmann::json& j, std::array<T, N>& out, LoadContext& ctx) {
    if (!j.is_array() || j.size() != N)
      throw FieldError("expected an array of " + std::to_string(N) + " values");
    for (size_t i = 0; i < N; ++i) {
      T value{};
      try {
        FieldCodec<T>::read(j[i], value, ctx);
      } catch (const FieldError& e) {
        throw FieldError("entry " + std::to_string(i) + ": " + e.what());
      }
      out[i] = value;
    }
  }
};

// A reference to another object of the same scene (or of the same template), by name or path.
template <>
struct FieldCodec<Ref<GameObject>> {
  static void read(const nlohmann::json& j, Ref<GameObject>& out, LoadContext& ctx);
};

// The index of the name (or the number) `j` gives among `names`.
int readFieldEnum(const nlohmann::json& j, const std::vector<std::string>& names);

struct FieldSpec {
  std::string name;
  bool required = false;
  std::function<void(const nlohmann::json&, LoadContext&)> set;
};

class Fields {
 public:
  enum Need { Optional, Required };

  template <class T>
  void add(const char* name, T& member, Need need = Optional) {
    specs_.push_back({name, need == Required, [&member](const nlohmann::json& j, LoadContext& c) {
                        FieldCodec<T>::read(j, member, c);
                      }});
  }
  // An enumeration given in the file by its value's name, or by its number (0 for the first
  // name); a number with no name is refused.
  template <class E>
  requires std::is_enum_v<E>
  void add(const char* name, E& member, std::initializer_list<const char*> names,
           Need need = Optional) {
    add(name, member, std::vector<std::string>(names.begin(), names.end()), need);
  }
  template <class E>
  requires std::is_enum_v<E>
  void add(const char* name, E& member, std::vector<std::string> list, Need need = Optional) {
    specs_.push_back(
        {name, need == Required, [&member, list](const nlohmann::json& j, LoadContext&) {
           member = static_cast<E>(readFieldEnum(j, list));
         }});
  }

  // A number that must be at least `least` (a count, a divisor); less is a load error.
  template <class T>
  requires std::is_arithmetic_v<T>
  void addAtLeast(const char* name, T& member, T least, Need need = Optional) {
    specs_.push_back(
        {name, need == Required, [&member, least](const nlohmann::json& j, LoadContext& c) {
           T value{};
           FieldCodec<T>::read(j, value, c);
           if (value < least)
             throw FieldError(std::string(std::is_integral_v<T> ? "expected a whole number"
                                                                : "expected a number") +
                              " of at least " + nlohmann::json(least).dump() + ", got " +
                              nlohmann::json(value).dump());
           member = value;
         }});
  }

  // A value handed to `set` instead of written into a member (for values kept elsewhere, such
  // as a material's tiling). Not for object references: those resolve later, into a member.
  template <class T>
  void addSetter(const char* name, std::function<void(const T&)> set, Need need = Optional) {
    specs_.push_back({name, need == Required, [set](const nlohmann::json& j, LoadContext& c) {
                        T value{};
                        FieldCodec<T>::read(j, value, c);
                        set(value);
                      }});
  }

  // A check of the component once the whole file (or template) it is in is loaded, whether
  // the file gives its fields or not: a FieldError it throws is a load error that names the
  // file, the object and the component.
  void addCheck(std::function<void()> check) { checks_.push_back(std::move(check)); }

  const std::vector<FieldSpec>& specs() const { return specs_; }
  const std::vector<std::function<void()>>& checks() const { return checks_; }

 private:
  std::vector<FieldSpec> specs_;
  std::vector<std::function<void()>> checks_;
};

}  // namespace fletch
