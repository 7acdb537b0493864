#include "platform/core/EventList.h"

#include "platform/core/GameObject.h"
#include "platform/core/JsonErrors.h"
#include "platform/core/Log.h"
#include "platform/core/SceneLoader.h"

namespace fletch {

using nlohmann::json;

namespace {

// A name as it stands, or quoted and escaped when it holds what a log line must not.
std::string plainName(const std::string& name) {
  std::string quoted = shortQuote(name);
  // The bare name is returned only when quoting added nothing but the two marks, so Coins stays
  // Coins.
  return quoted == "\"" + name + "\"" ? name : quoted;
}

// "entry 1 (Coins Pulse.setSpeed)": how messages name a call.
std::string describeEntry(size_t index, const EventList::Call& c) {
  return "entry " + std::to_string(index) + " (" + plainName(c.target) + " " +
         plainName(c.component) + "." + plainName(c.operation) + ")";
}

// The kind of a stored argument as the file gives it (an index in OperationArgument).
size_t argumentKind(const json& j) {
  // An entry without an argument is stored as null, so it counts as kind 0.
  if (j.is_null()) return 0;
  if (j.is_boolean()) return 1;
  // Must come before the general number test, which whole numbers pass too: 3 gives kind 2, 3.0
  // gives kind 3.
  if (j.is_number_integer()) return 2;
  if (j.is_number()) return 3;
  if (j.is_string()) return 4;
  throw FieldError("\"argument\": expected true or false, a number or a string");
}

std::string readName(const json& e, const char* key) {
  // The key's presence is tested first because indexing a const json object with a missing key is
  // undefined.
  if (!e.contains(key) || !e[key].is_string() || e[key].get<std::string>().empty())
    throw FieldError(std::string("\"") + key + "\": expected a name");
  return e[key].get<std::string>();
}

// The stored argument as the operation takes it, with the checks a field of that kind gets;
// a whole number serves where a number is wanted.
OperationArgument readArgument(const Operation& op, const json& j) {
  constexpr size_t kBool = 1, kInt = 2, kFloat = 3, kString = 4;
  size_t given = argumentKind(j), wanted = op.argument;
  // A 2 passes for an operation that wants a float (given 2, wanted 3), but 2.5 for one that wants
  // an int is refused.
  if (given != wanted && !(wanted == kFloat && given == kInt))
    throw FieldError(op.name + " takes " + Operations::describe(wanted) + ", the entry gives " +
                     Operations::describe(given));
  try {
    switch (wanted) {
      case kBool:
        return j.get<bool>();
      case kInt:
        return readFieldInt(j);
      case kFloat:
        return readFieldFloat(j);
      case kString:
        return j.get<std::string>();
      default:
        // Kind 0 takes no argument, and the check above has made sure that the entry gave none.
        return std::monostate{};
    }
  } catch (const FieldError& e) {
    throw FieldError(op.name + " takes " + Operations::describe(wanted) + ": " + e.what());
  }
}

}  // namespace

bool EventList::operationsOf(GameObject& object, const std::string& component, Operations& out) {
  // The object itself is not in its component list, so its one operation is added by hand.
  if (component == "GameObject") {
    GameObject* o = &object;
    // The lambda holds a bare pointer, so the operations must be used while the object lives.
    out.add<bool>("setActive", [o](bool on) { o->setActive(on); });
    return true;
  }
  for (const auto& c : object.components())
    if (component == c->typeName()) {
      // The first component with this type name wins; a second one of the same class cannot be
      // reached.
      c->declareOperations(out);
      return true;
    }
  return false;
}

void EventList::invoke(std::string_view owner, Log& log) const {
  for (size_t i = 0; i < calls_.size(); ++i) {
    const Call& c = calls_[i];
    std::string entry = std::string(owner) + ": " + describeEntry(i, c) + ": ";
    // Asked for again at each call, since an earlier call in the list may have removed the target.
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
    // A failing call is logged and the loop goes on to the next one.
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
  std::vector<json> arguments;
  for (size_t i = 0; i < j.size(); ++i) {
    const json& e = j[i];
    std::string entry = "entry " + std::to_string(i);
    try {
      if (!e.is_object())
        throw FieldError("expected {\"target\", \"component\", \"operation\", \"argument\"}");
      for (auto it = e.begin(); it != e.end(); ++it)
        if (it.key() != "target" && it.key() != "component" && it.key() != "operation" &&
            it.key() != "argument")
          throw FieldError("unknown key " + shortQuote(it.key()));
      EventList::Call c;
      c.target = readName(e, "target");
      c.component = readName(e, "component");
      c.operation = readName(e, "operation");
      // Checked against the operation once the target is known.
      arguments.push_back(e.contains("argument") ? e["argument"] : json());
      argumentKind(arguments.back());
      out.calls_.push_back(std::move(c));
    } catch (const FieldError& err) {
      throw FieldError(entry + ": " + err.what());
    }
  }
  // The targets may come further down the file: resolve once the whole unit exists.
  std::string where = ctx.where();
  ctx.defer([&out, where, &ctx, arguments = std::move(arguments)] {
    for (size_t i = 0; i < out.calls_.size(); ++i) {
      EventList::Call& c = out.calls_[i];
      std::string entry = ctx.file() + ": " + where + ": " + describeEntry(i, c) + ": ";
      GameObject* target = ctx.findObject(c.target);
      if (!target) throw SceneError(entry + "no object named " + shortQuote(c.target));
      Operations ops;
      if (!EventList::operationsOf(*target, c.component, ops))
        throw SceneError(entry + "object " + shortQuote(c.target) + " has no " +
                         shortQuote(c.component));
      const Operation* op = ops.find(c.operation);
      if (!op) {
        std::string known;
        for (const Operation& o : ops.list()) known += (known.empty() ? "" : ", ") + o.name;
        throw SceneError(entry + c.component + " has no operation " + shortQuote(c.operation) +
                         " (" + (known.empty() ? "it offers none" : "it offers " + known) + ")");
      }
      try {
        c.argument = readArgument(*op, arguments[i]);
      } catch (const FieldError& err) {
        throw SceneError(entry + err.what());
      }
      c.object = Ref<GameObject>(target);
    }
  });
}

}  // namespace fletch
