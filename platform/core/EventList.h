// An event list: calls on scene objects, configured in a scene file and fired in order. Each
// call names its target object (a name or path), the component on it ("GameObject" for the
// object itself), the operation and its stored argument:
//   [{"target": "Music", "component": "AudioSource", "operation": "play"},
//    {"target": "Coins", "component": "Pulse", "operation": "setSpeed", "argument": 1.2}]
// Every call is resolved when its scene loads: an unknown object, component or operation, or
// an argument of the wrong kind or out of the range a field of its kind takes, is a load error
// that names the file and the entry.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Fields.h"
#include "platform/core/Operations.h"
#include "platform/core/Ref.h"

namespace fletch {

class Component;
class GameObject;
class Log;

class EventList {
 public:
  struct Call {
    std::string target;     // as the file names it
    std::string component;  // a component type, or "GameObject"
    std::string operation;
    OperationArgument argument;
    Ref<GameObject> object;  // resolved at load
  };

  // Fires every call once, in order. A call whose target has been removed since the load, or
  // whose operation fails, logs one error line (naming `owner` and the entry) and the other
  // calls still fire.
  void invoke(std::string_view owner, Log& log) const;

  const std::vector<Call>& calls() const { return calls_; }
  bool empty() const { return calls_.empty(); }

  // The operations `component` of `object` offers ("GameObject": the object's own); false
  // when the object has no such component.
  static bool operationsOf(GameObject& object, const std::string& component, Operations& out);

 private:
  friend struct FieldCodec<EventList>;
  std::vector<Call> calls_;
};

template <>
struct FieldCodec<EventList> {
  static void read(const nlohmann::json& j, EventList& out, LoadContext& ctx);
};

}  // namespace fletch
