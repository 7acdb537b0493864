// A test behaviour that writes each lifecycle step it runs to the log, as "<name> <step>".
#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"
#include "platform/engine/Engine.h"

namespace fletch::test {

class Probe : public Behaviour {
  FLETCH_COMPONENT(Probe)
 public:
  void declareFields(Fields& f) override {
    f.add("label", label);
    f.add("other", other);
  }
  void awake() override { say("awake"); }
  void start() override { say("start"); }
  void update() override { say("update"); }
  void lateUpdate() override { say("lateUpdate"); }
  void say(const std::string& what) { engine().log().info(label + " " + what); }

  std::string label = "probe";
  Ref<GameObject> other;
};

}  // namespace fletch::test
