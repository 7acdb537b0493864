// Event lists from scene files: calls resolved at load (an unknown object, component or
// operation, or a wrong argument, is a load error naming the file and the entry), fired in
// order with their stored arguments, and a removed target costs one error line, not the rest.
#include <gtest/gtest.h>

#include "platform/core/Behaviour.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/EventList.h"
#include "platform/core/GameObject.h"
#include "platform/core/Operations.h"
#include "tests/support/TestEngine.h"

namespace fletch::test {
namespace {

// Offers one operation of each argument kind and writes every call to the log.
class Switchboard : public Behaviour {
  FLETCH_COMPONENT(Switchboard)
 public:
  // The order of these calls is the order in which a load error lists the offers, so "it offers
  // ring, flag, count, level, say, fail" in the unresolvable cases changes with an operation
  // added, renamed or moved here. The template argument sets the kind of argument an entry must
  // give; an add without one makes an operation that refuses an argument.
  void declareOperations(Operations& ops) override {
    ops.add("ring", [this] { say("ring"); });
    ops.add<bool>("flag", [this](bool v) { say(std::string("flag ") + (v ? "on" : "off")); });
    ops.add<int>("count", [this](int v) { say("count " + std::to_string(v)); });
    // std::to_string writes a float with six decimals, so an entry's 2 reaches the log as
    // "2.000000".
    ops.add<float>("level", [this](float v) { say("level " + std::to_string(v)); });
    ops.add<std::string>("say", [this](const std::string& v) { say("say " + v); });
    // Throws without logging, so the error line expected for this call has to come from whatever
    // fires the list.
    ops.add("fail", [] { throw ScriptError("the call went wrong"); });
  }
  // The object's name goes first because two objects carry this component: "A ring" and "B ring"
  // tell which one an entry reached.
  void say(const std::string& what) { engine().log().info(gameObject().name() + " " + what); }
};
FLETCH_REGISTER(Switchboard);

// Holds a list that the test fires.
class CallHolder : public Behaviour {
  FLETCH_COMPONENT(CallHolder)
 public:
  // The name given here is the JSON key that sceneWithCalls writes, and it shows up in load errors
  // as "CallHolder.calls".
  void declareFields(Fields& f) override { f.add("calls", calls); }
  EventList calls;
};
FLETCH_REGISTER(CallHolder);

// Pastes the text in unquoted, so the caller supplies a whole JSON value, which may also be "[]"
// or something that is no list. Holder is the second object and CallHolder its first component,
// which is why load errors start at /objects/1/components/0. Group and B stand after Holder, so
// its calls must also resolve to objects that come later in the file.
std::string sceneWithCalls(const std::string& calls) {
  return R"({"objects": [
    {"name": "A", "components": [{"type": "Switchboard"}]},
    {"name": "Holder", "components": [{"type": "CallHolder", "calls": )" +
         calls + R"(}]},
    {"name": "Group", "children": [{"name": "B", "components": [{"type": "Switchboard"}]}]}
  ]})";
}

TEST(EventList, FiresEveryCallInOrderWithItsStoredArgument) {
  TestEngine t;
  // The first entry names B by its path and the fourth by its bare name; both reach the same
  // object. The last one targets the object itself through the component name "GameObject", with
  // an operation that Switchboard does not declare.
  t.loadJson("Calls", sceneWithCalls(R"([
    {"target": "Group/B", "component": "Switchboard", "operation": "ring"},
    {"target": "A", "component": "Switchboard", "operation": "say", "argument": "hello"},
    {"target": "A", "component": "Switchboard", "operation": "count", "argument": 3},
    {"target": "B", "component": "Switchboard", "operation": "level", "argument": 2},
    {"target": "A", "component": "Switchboard", "operation": "flag", "argument": true},
    {"target": "Group", "component": "GameObject", "operation": "setActive", "argument": false}
  ])"));
  // A failed load stops the test here, since the lines below need a Holder with a resolved list.
  ASSERT_EQ(t->lastLoadError(), "");
  t.object("Holder").need<CallHolder>().calls.invoke("test", t.log());
  // Six calls give five lines, because setActive writes nothing to the log. Its effect is checked
  // on the object instead.
  EXPECT_EQ(t.log().infoLines(), (std::vector<std::string>{"B ring", "A say hello", "A count 3",
                                                           "B level 2.000000", "A flag on"}));
  EXPECT_FALSE(t.object("Group").activeSelf());
}

// A whole number where a number is wanted keeps its value: no trip through 32 bits.
TEST(EventList, ALargeWholeNumberServesAsANumber) {
  TestEngine t;
  // The first number is past 32 bits; the second is 2^64 - 1, which fits an unsigned 64-bit
  // integer but not a signed one. Both are written without a decimal point, so they arrive as
  // whole numbers although "level" takes a float.
  t.loadJson("Calls", sceneWithCalls(R"([
    {"target": "A", "component": "Switchboard", "operation": "level", "argument": 99999999999},
    {"target": "A", "component": "Switchboard", "operation": "level",
     "argument": 18446744073709551615}
  ])"));
  ASSERT_EQ(t->lastLoadError(), "");
  t.object("Holder").need<CallHolder>().calls.invoke("test", t.log());
  // The expected text goes through the same float rounding and std::to_string as Switchboard's
  // "level", so the comparison is exact even though a float cannot hold either number exactly.
  EXPECT_EQ(t.log().infoLines(),
            (std::vector<std::string>{"A level " + std::to_string(float(99999999999.0)),
                                      "A level " + std::to_string(float(18446744073709551615.0))}));
}

TEST(EventList, AnEmptyListDoesNothing) {
  TestEngine t;
  t.loadJson("Calls", sceneWithCalls("[]"));
  ASSERT_EQ(t->lastLoadError(), "");
  t.object("Holder").need<CallHolder>().calls.invoke("test", t.log());
  // Looks at lines of every level, so an error or warning from firing an empty list would fail
  // here too.
  EXPECT_TRUE(t.log().lines().empty());
}

// The mentions are matched as parts of the message, so they can leave out the file and the path
// that the loop checks separately. Entries count from 0: in the first case "ring" on A is valid
// and the error names entry 1.
TEST(EventList, AnUnresolvableCallIsALoadErrorNamingTheFileAndTheEntry) {
  struct Case {
    const char* what;
    std::string calls;
    std::string mentions;
  } cases[] = {
      {"unknown object",
       R"([{"target": "A", "component": "Switchboard", "operation": "ring"},
           {"target": "Nobody", "component": "Switchboard", "operation": "ring"}])",
       "entry 1 (Nobody Switchboard.ring): no object named \"Nobody\""},
      {"unknown component", R"([{"target": "A", "component": "AudioSource", "operation": "play"}])",
       "entry 0 (A AudioSource.play): object \"A\" has no \"AudioSource\""},
      {"unknown operation",
       R"([{"target": "A", "component": "Switchboard", "operation": "shout"}])",
       "entry 0 (A Switchboard.shout): Switchboard has no operation \"shout\" (it offers ring, "
       "flag, count, level, say, fail)"},
      {"argument of the wrong kind",
       R"([{"target": "A", "component": "Switchboard", "operation": "count", "argument": "x"}])",
       "entry 0 (A Switchboard.count): count takes a whole number, the entry gives a string"},
      {"argument where none is taken",
       R"([{"target": "A", "component": "Switchboard", "operation": "ring", "argument": 1}])",
       "entry 0 (A Switchboard.ring): ring takes no argument"},
      {"missing argument", R"([{"target": "A", "component": "Switchboard", "operation": "say"}])",
       "entry 0 (A Switchboard.say): say takes a string, the entry gives no argument"},
      {"entry without an operation", R"([{"target": "A", "component": "Switchboard"}])",
       "CallHolder.calls: entry 0: \"operation\": expected a name"},
      {"unknown key",
       R"([{"target": "A", "component": "Switchboard", "operation": "ring", "delay": 1}])",
       "CallHolder.calls: entry 0: unknown key \"delay\""},
      {"not a list", R"({"target": "A"})", "CallHolder.calls: expected a list of calls"},
      // Arguments meet the range checks of fields of their kind, not a silent wrap.
      {"number past a float",
       R"([{"target": "A", "component": "Switchboard", "operation": "level", "argument": 1e300}])",
       "entry 0 (A Switchboard.level): level takes a number: expected a number from -3.4e38 to "
       "3.4e38, not 1e+300"},
      {"whole number past 64 bits wanting a whole number",
       R"([{"target": "A", "component": "Switchboard", "operation": "count",
            "argument": 18446744073709551615}])",
       "entry 0 (A Switchboard.count): count takes a whole number: expected a whole number from "
       "-2147483648 to 2147483647, not 18446744073709551615"},
      {"whole number past 32 bits",
       R"([{"target": "A", "component": "Switchboard", "operation": "count",
            "argument": 99999999999}])",
       "count takes a whole number: expected a whole number from -2147483648 to 2147483647, not "
       "99999999999"},
      {"a name that would forge a log line",
       R"([{"target": "x\nfletch: error: forged", "component": "Switchboard", "operation": "ring"}])",
       "entry 0 (\"x\\nfletch: error: forged\" Switchboard.ring): no object named "
       "\"x\\nfletch: error: forged\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new engine for each case keeps the error of one case from being taken for that of the
    // next.
    TestEngine t;
    t.loadJson("Calls", sceneWithCalls(c.calls));
    const std::string& error = t->lastLoadError();
    // rfind with position 0 can match only at the start, so this checks that the message begins
    // with the file and the path to the component.
    EXPECT_EQ(error.rfind("scenes/Calls.json: /objects/1/components/0: ", 0), 0u) << error;
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
  }
}

TEST(EventList, ARemovedTargetIsOneErrorLineAndTheOtherCallsStillFire) {
  TestEngine t;
  t.loadJson("Calls", sceneWithCalls(R"([
    {"target": "A", "component": "Switchboard", "operation": "ring"},
    {"target": "B", "component": "Switchboard", "operation": "ring"},
    {"target": "A", "component": "Switchboard", "operation": "fail"},
    {"target": "A", "component": "Switchboard", "operation": "say", "argument": "still here"}
  ])"));
  ASSERT_EQ(t->lastLoadError(), "");
  // Removing Group takes its child B along. The list was resolved at load, so entry 1 now points
  // at an object that is gone, while its text still lets the error name B.
  t.scene().destroyNow(t.object("Group"));
  // The first argument is the label put before each error line, here "Holder's calls: ".
  t.object("Holder").need<CallHolder>().calls.invoke("Holder's calls", t.log());
  // "still here" is the last entry, after both failures, so its line shows that neither a removed
  // target nor a throwing call ends the list.
  EXPECT_EQ(t.log().infoLines(), (std::vector<std::string>{"A ring", "A say still here"}));
  std::vector<std::string> errors;
  for (const LogLine& l : t.log().lines())
    if (l.level == LogLevel::Error) errors.push_back(l.text);
  // One line per failed entry, in firing order. Entry 2 carries the text of the ScriptError thrown
  // by "fail".
  EXPECT_EQ(errors, (std::vector<std::string>{
                        "Holder's calls: entry 1 (B Switchboard.ring): the target was removed; "
                        "the other calls still fire",
                        "Holder's calls: entry 2 (A Switchboard.fail): the call went wrong"}));
}

}  // namespace
}  // namespace fletch::test
