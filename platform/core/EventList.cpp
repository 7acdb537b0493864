#include "platform/core/EventList.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneLoader.h"

namespace fletch {

using nlohmann::json;

namespace {

// "entry 1 (Coins Pulse.setSpeed)": how messages name a call.
std::string describeEntry(size_t index, const EventList::Call& c) {
  return "entry " + std::to_string(index) + " (" + c.target + " " + c.component + "." +
         c.operation + ")";
}

OperationArgument readArgument(const json& j) {
  if (j.is_null()) return std::monostate{};
  if (j.is_boolean()) return j.get<bool>();
  if (j.is_number_integer()) return j.get<int>();
  if (j.is_number()) return j.get<float>();
  if (j.is_string()) return j.get<std::string>();
  throw FieldError("\"argument\": expected true or false, a number or a string");
}

std::string readName(const json& e, const char* key) {
  if (!e.contains(key) || !e[key].is_string() || e[key].get<std::string>().empty())
    throw FieldError(std::string("\"") + key + "\": expected a name");
  return e[key].get<std::string>();
}

// Checks the stored argument against what the operation takes; a whole number serves where
// a number is wanted.
void fitArgument(const Operation& op, OperationArgument& argument) {
  size_t wanted = op.argument;
  if (argument.index() == wanted) return;
  constexpr size_t kInt = 2, kFloat = 3;
  if (wanted == kFloat && argument.index() == kInt) {
    argument = float(std::get<int>(argument));
    return;
  }
  throw FieldError(op.name + " takes " + Operations::describe(wanted) + ", the entry gives " +
                   Operations::describe(argument.index()));
}

}  // namespace

bool EventList::operationsOf(GameObject& object, const std::string& component, Operations& out) {
  if (component == "GameObject") {
    GameObject* o = &object;
    out.add<bool>("setActive", [o](bool on) { o->setActive(on); });
    return true;
  }
  for (const auto& c : object.components())
    if (component == c->typeName()) {
      c->declareOperations(out);
      return true;
    }
  return false;
}

void EventList::invoke(std::string_view owner, Log& log) const {
  for (size_t i = 0; i < calls_.size(); ++i) {
    const Call& c = calls_[i];
    std::string entry = std::string(owner) + ": " + describeEntry(i, c) + ": ";
    GameObject* target = c.object.get();
    if (!target) {
      log.error(entry + "the target was removed; the other calls still fire");
      continue;
    }
    Operations ops;
    const Operation* op = operationsOf(*target, c.component, ops) ? ops.find(c.operation) : nullptr;
    if (!op) {
      log.error(entry + "the target no longer offers this operation");
      continue;
    }
    try {
      op->call(c.argument);
    } catch (const std::exception& e) {
      log.error(entry + e.what());
    }
  }
}

void FieldCodec<EventList>::read(const json& j, EventList& out, LoadContext& ctx) {
  if (!j.is_array())
    throw FieldError(
        "expected a list of calls {\"target\", \"component\", \"operation\", \"argument\"}");
  out.calls_.clear();
  for (size_t i = 0; i < j.size(); ++i) {
    const json& e = j[i];
    std::string entry = "entry " + std::to_string(i);
    try {
      if (!e.is_object())
        throw FieldError("expected {\"target\", \"component\", \"operation\", \"argument\"}");
      for (auto it = e.begin(); it != e.end(); ++it)
        if (it.key() != "target" && it.key() != "component" && it.key() != "operation" &&
            it.key() != "argument")
          throw FieldError("unknown key \"" + it.key() + "\"");
      EventList::Call c;
      c.target = readName(e, "target");
      c.component = readName(e, "component");
      c.operation = readName(e, "operation");
      if (e.contains("argument")) c.argument = readArgument(e["argument"]);
      out.calls_.push_back(std::move(c));
    } catch (const FieldError& err) {
      throw FieldError(entry + ": " + err.what());
    }
  }
  // The targets may come further down the file: resolve once the whole unit exists.
  std::string where = ctx.where;
  ctx.defer([&out, where, &ctx] {
    for (size_t i = 0; i < out.calls_.size(); ++i) {
      EventList::Call& c = out.calls_[i];
      std::string entry = ctx.file() + ": " + where + ": " + describeEntry(i, c) + ": ";
      GameObject* target = ctx.findObject(c.target);
      if (!target) throw SceneError(entry + "no object named \"" + c.target + "\"");
      Operations ops;
      if (!EventList::operationsOf(*target, c.component, ops))
        throw SceneError(entry + "object \"" + c.target + "\" has no " + c.component);
      const Operation* op = ops.find(c.operation);
      if (!op) {
        std::string known;
        for (const Operation& o : ops.list()) known += (known.empty() ? "" : ", ") + o.name;
        throw SceneError(entry + c.component + " has no operation \"" + c.operation + "\" (" +
                         (known.empty() ? "it offers none" : "it offers " + known) + ")");
      }
      try {
        fitArgument(*op, c.argument);
      } catch (const FieldError& err) {
        throw SceneError(entry + err.what());
      }
      c.object = Ref<GameObject>(target);
    }
  });
}

}  // namespace fletch
