/*
 * Makes the order of engine callbacks visible to tests: each callback appends "label.Callback",
 * such as "r.Awake", to one shared log, so calls from several components stand in the order they
 * happened. Lines stay until Clear is called.
 */
#pragma once
// A component that writes every lifecycle callback it gets into a shared log.

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/data/ComponentRegistry.h"

namespace hftest {

struct CallLog {
  std::vector<std::string> calls;
  void Add(const std::string& who, const char* what) { calls.push_back(who + "." + what); }
  void Clear() { calls.clear(); }
};

// The static of an inline function is one object for the whole program, so all files that include
// this header share the log.
inline CallLog& Calls() {
  static CallLog log;
  return log;
}

class Recorder : public hf::Component {
  HF_COMPONENT(Recorder, hf::Component)
  HF_FIELDS(Recorder, label, target, speed)
 public:
  std::string label = "r";
  hf::Ptr<hf::Node> target;
  float speed = 1;
  // Unlike the three members above it is not listed in HF_FIELDS.
  int order = 0;
  int ExecutionOrder() const override { return order; }

 protected:
  void Awake() override { Calls().Add(label, "Awake"); }
  void OnEnable() override { Calls().Add(label, "OnEnable"); }
  void Start() override { Calls().Add(label, "Start"); }
  void Update() override { Calls().Add(label, "Update"); }
  void OnDisable() override { Calls().Add(label, "OnDisable"); }
  void OnDestroy() override { Calls().Add(label, "OnDestroy"); }
  void OnPointerDown() override { Calls().Add(label, "OnPointerDown"); }
  void OnPointerDrag() override { Calls().Add(label, "OnPointerDrag"); }
  void OnPointerUp() override { Calls().Add(label, "OnPointerUp"); }
};

/// Early type: runs before Recorder in every phase.
class EarlyRecorder : public Recorder {
  HF_COMPONENT(EarlyRecorder, Recorder)
 public:
  // Hides `order`, so setting that member has no effect on this type. -10 comes before the default
  // 0, but not before a Recorder given a lower order.
  int ExecutionOrder() const override { return -10; }
};

}  // namespace hftest
