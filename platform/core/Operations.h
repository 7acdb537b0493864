// The operations a component offers to event lists (a scene's relays and buttons): named
// calls with no argument or one stored argument of a fixed kind. A component lists them in
// declareOperations, the way it lists its fields in declareFields.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace fletch {

// A stored argument: none, true/false, a whole number, a number or a string.
using OperationArgument = std::variant<std::monostate, bool, int, float, std::string>;

struct Operation {
  std::string name;
  // The index in OperationArgument of the kind it takes (0: no argument).
  size_t argument = 0;
  std::function<void(const OperationArgument&)> call;
};

class Operations {
 public:
  // An operation with no argument.
  void add(const char* name, std::function<void()> call) {
    list_.push_back({name, 0, [call](const OperationArgument&) { call(); }});
  }
  // An operation with one argument of type T (bool, int, float or std::string).
  template <class T>
  void add(const char* name, std::function<void(T)> call) {
    using Arg = std::decay_t<T>;
    list_.push_back({name, OperationArgument(std::in_place_type<Arg>).index(),
                     [call](const OperationArgument& a) { call(std::get<Arg>(a)); }});
  }

  // The operation of that name, or null.
  const Operation* find(std::string_view name) const {
    for (const Operation& op : list_)
      if (op.name == name) return &op;
    return nullptr;
  }
  const std::vector<Operation>& list() const { return list_; }

  // "no argument", "true or false", "a whole number", "a number", "a string".
  static const char* describe(size_t argumentKind);

 private:
  std::vector<Operation> list_;
};

}  // namespace fletch
