/*
 * Turns an animator's JSON into an AnimatorController whose transitions and conditions hold
 * indices instead of names. FromJson works in a fixed order: parameters, state names, state bodies
 * with their transitions, any-state transitions, then the default state, because later stages look
 * names up in the lists the earlier ones filled. One Parser is passed through the whole load and
 * keeps the first problem; a failed check ends the load with null and that problem as the error
 * text. LoadFile feeds it from disk, and a loader registered at static initialisation lets the
 * asset system reach LoadFile by name.
 */
#include "engine/animation/AnimatorController.h"
#include "engine/data/JsonFile.h"

#include <fstream>
#include <sstream>

#include "engine/animation/StateBehaviour.h"
#include "engine/core/Log.h"

namespace hf {

// Linear search by exact name. Transitions and defaultState store the index found here, so
// reordering or erasing states after loading would make them point at the wrong state.
int AnimatorController::FindState(std::string_view name) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

// The same contract for conditions: they keep this index, so the order of `parameters` must not
// change once transitions have been read.
int AnimatorController::FindParameter(std::string_view name) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == name) return static_cast<int>(i);
  return -1;
}

namespace {

// Collects the first problem with the place it was found at.
struct Parser {
  // Empty means nothing has failed yet; Fail relies on that to let the first problem win.
  std::string error;
  // Returns false so that a check can record its problem and leave in one statement. With where
  // "states[0]" and problem "name: missing" the text is "states[0]: name: missing"; an empty where
  // drops the prefix.
  bool Fail(const std::string& where, const std::string& problem) {
    if (error.empty()) error = where.empty() ? problem : where + ": " + problem;
    return false;
  }
  // An absent key succeeds and leaves `out` alone, so whatever the caller put there beforehand
  // acts as the default. A key that is present with another kind of value, null included, fails.
  bool Number(const Json& j, const char* key, float& out, const std::string& where) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_number()) return Fail(where, std::string(key) + ": expected a number, found " + JsonKind(*it));
    out = it->get<float>();
    return true;
  }
  bool Bool(const Json& j, const char* key, bool& out, const std::string& where) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_boolean()) return Fail(where, std::string(key) + ": expected true or false, found " + JsonKind(*it));
    out = it->get<bool>();
    return true;
  }
  // `required` only concerns a missing key: a present but empty string passes either way.
  bool String(const Json& j, const char* key, std::string& out, const std::string& where, bool required) {
    auto it = j.find(key);
    if (it == j.end()) return required ? Fail(where, std::string(key) + ": missing") : true;
    if (!it->is_string()) return Fail(where, std::string(key) + ": expected a string, found " + JsonKind(*it));
    out = it->get<std::string>();
    return true;
  }
};

// Matching is case-sensitive, and `t` is left untouched when nothing matches, so the caller must
// check the result.
bool ParameterType(const std::string& s, AnimatorParameterType& t) {
  static const std::pair<const char*, AnimatorParameterType> names[] = {
      {"Float", AnimatorParameterType::Float},
      {"Int", AnimatorParameterType::Int},
      {"Bool", AnimatorParameterType::Bool},
      {"Trigger", AnimatorParameterType::Trigger},
  };
  for (auto& [n, v] : names)
    if (s == n) {
      t = v;
      return true;
    }
  return false;
}

bool ConditionMode(const std::string& s, AnimatorConditionMode& m) {
  static const std::pair<const char*, AnimatorConditionMode> names[] = {
      {"True", AnimatorConditionMode::True},       {"False", AnimatorConditionMode::False},
      {"Greater", AnimatorConditionMode::Greater}, {"Less", AnimatorConditionMode::Less},
      {"Equals", AnimatorConditionMode::Equals},   {"NotEquals", AnimatorConditionMode::NotEquals},
      {"Trigger", AnimatorConditionMode::Trigger},
  };
  for (auto& [n, v] : names)
    if (s == n) {
      m = v;
      return true;
    }
  return false;
}

// Says which tests make sense for a type. Float takes only Greater and Less; equality tests belong
// to Int alone.
bool ModeFits(AnimatorConditionMode m, AnimatorParameterType t) {
  switch (t) {
    case AnimatorParameterType::Trigger: return m == AnimatorConditionMode::Trigger;
    case AnimatorParameterType::Bool: return m == AnimatorConditionMode::True || m == AnimatorConditionMode::False;
    case AnimatorParameterType::Int:
      return m == AnimatorConditionMode::Greater || m == AnimatorConditionMode::Less ||
             m == AnimatorConditionMode::Equals || m == AnimatorConditionMode::NotEquals;
    case AnimatorParameterType::Float: return m == AnimatorConditionMode::Greater || m == AnimatorConditionMode::Less;
  }
  return false;
}

const char* TypeName(AnimatorParameterType t) {
  switch (t) {
    case AnimatorParameterType::Float: return "Float";
    case AnimatorParameterType::Int: return "Int";
    case AnimatorParameterType::Bool: return "Bool";
    case AnimatorParameterType::Trigger: return "Trigger";
  }
  return "?";
}

// Needs the parameters and the names of all states to be in `c` already, as both are resolved to
// indices here. On failure `t` may be half filled; the callers add it to a list only after true.
bool ReadTransition(Parser& p, const AnimatorController& c, const Json& j, const std::string& where,
                    AnimatorTransition& t, bool anyState) {
  if (!j.is_object()) return p.Fail(where, "expected an object, found " + JsonKind(j));
  std::string to;
  if (!p.String(j, "to", to, where, true)) return false;
  t.destination = c.FindState(to);
  if (t.destination < 0) return p.Fail(where, "to: no state \"" + to + "\"");
  // The key being there is what switches the exit time on, so "exitTime": 0 still counts as one
  // and, unlike an absent key, satisfies the check at the end.
  if (j.contains("exitTime")) {
    t.hasExitTime = true;
    if (!p.Number(j, "exitTime", t.exitTime, where)) return false;
    if (t.exitTime < 0) return p.Fail(where, "exitTime: expected 0 or more");
  }
  if (!p.Number(j, "duration", t.duration, where) || !p.Number(j, "offset", t.offset, where)) return false;
  if (t.duration < 0) return p.Fail(where, "duration: expected 0 or more seconds");
  // Read for any-state transitions alone; on a state's own transition the key is ignored, whatever
  // its value.
  if (anyState && !p.Bool(j, "canTransitionToSelf", t.canTransitionToSelf, where)) return false;
  if (auto it = j.find("conditions"); it != j.end()) {
    if (!it->is_array()) return p.Fail(where, "conditions: expected a list, found " + JsonKind(*it));
    for (size_t k = 0; k < it->size(); ++k) {
      const Json& cj = (*it)[k];
      std::string cw = where + ".conditions[" + std::to_string(k) + "]";
      if (!cj.is_object()) return p.Fail(cw, "expected an object, found " + JsonKind(cj));
      std::string name;
      if (!p.String(cj, "parameter", name, cw, true)) return false;
      AnimatorCondition cond;
      cond.parameter = c.FindParameter(name);
      if (cond.parameter < 0) return p.Fail(cw, "no parameter \"" + name + "\"");
      AnimatorParameterType type = c.parameters[cond.parameter].type;
      std::string mode;
      if (!p.String(cj, "mode", mode, cw, false)) return false;
      // An omitted mode and an empty string are treated alike. Triggers and bools have an obvious
      // test to fall back on; numbers do not, so there the mode must be spelled out.
      if (mode.empty()) {
        if (type == AnimatorParameterType::Trigger) cond.mode = AnimatorConditionMode::Trigger;
        else if (type == AnimatorParameterType::Bool) cond.mode = AnimatorConditionMode::True;
        else return p.Fail(cw, "mode: missing (a " + std::string(TypeName(type)) + " parameter needs one)");
      } else if (!ConditionMode(mode, cond.mode)) {
        return p.Fail(cw, "mode: unknown \"" + mode + "\"");
      }
      // A mode can be known and still be wrong for the parameter: "Equals" gets past the name
      // lookup but is refused here for a Float.
      if (!ModeFits(cond.mode, type))
        return p.Fail(cw, "mode \"" + (mode.empty() ? std::string("?") : mode) + "\" cannot test the " +
                              TypeName(type) + " parameter \"" + name + "\"");
      // Numeric tests need a threshold, so leaving it out is an error instead of a silent
      // comparison with 0. Bool and Trigger conditions may omit it.
      if ((type == AnimatorParameterType::Int || type == AnimatorParameterType::Float) && !cj.contains("value"))
        return p.Fail(cw, "value: missing");
      if (!p.Number(cj, "value", cond.threshold, cw)) return false;
      t.conditions.push_back(cond);
    }
  }
  // Without conditions or an exit time it would fire on every step.
  if (t.conditions.empty() && !t.hasExitTime) return p.Fail(where, "needs conditions or an exit time");
  return true;
}

}  // namespace

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const Json& j, const std::string& file,
                                                                 std::string& error) {
  Parser p;
  auto c = std::make_shared<AnimatorController>();
  auto fail = [&]() -> std::shared_ptr<AnimatorController> {
    error = file + ": " + p.error;
    return nullptr;
  };
  if (!j.is_object()) {
    p.Fail("", "expected an object, found " + JsonKind(j));
    return fail();
  }

  if (auto it = j.find("parameters"); it != j.end()) {
    if (!it->is_array()) {
      p.Fail("parameters", "expected a list, found " + JsonKind(*it));
      return fail();
    }
    for (size_t i = 0; i < it->size(); ++i) {
      const Json& pj = (*it)[i];
      std::string where = "parameters[" + std::to_string(i) + "]";
      if (!pj.is_object()) {
        p.Fail(where, "expected an object, found " + JsonKind(pj));
        return fail();
      }
      AnimatorParameter param;
      std::string type;
      if (!p.String(pj, "name", param.name, where, true) || !p.String(pj, "type", type, where, true)) return fail();
      if (!ParameterType(type, param.type)) {
        p.Fail(where, "type: expected Int, Float, Bool or Trigger, found \"" + type + "\"");
        return fail();
      }
      // Lookups return the first match, so a second parameter of the same name could never be
      // reached by a condition. The check comes before the push, or the parameter would find
      // itself.
      if (c->FindParameter(param.name) >= 0) {
        p.Fail(where, "a second parameter \"" + param.name + "\"");
        return fail();
      }
      // All types share one float: true becomes 1, false 0, and an Int default of 3 is held as
      // 3.0. Without the key the default stays 0.
      if (auto d = pj.find("default"); d != pj.end()) {
        if (d->is_boolean()) param.defaultValue = d->get<bool>() ? 1.0f : 0.0f;
        else if (d->is_number()) param.defaultValue = d->get<float>();
        else {
          p.Fail(where, "default: expected a number or true/false, found " + JsonKind(*d));
          return fail();
        }
      }
      c->parameters.push_back(std::move(param));
    }
  }

  auto states = j.find("states");
  // Requiring at least one state keeps the initial defaultState of 0 a valid index.
  if (states == j.end() || !states->is_array() || states->empty()) {
    p.Fail("states", "expected a list of at least one state");
    return fail();
  }
  // Names first, so transitions may point forward.
  for (size_t i = 0; i < states->size(); ++i) {
    const Json& sj = (*states)[i];
    std::string where = "states[" + std::to_string(i) + "]";
    if (!sj.is_object()) {
      p.Fail(where, "expected an object, found " + JsonKind(sj));
      return fail();
    }
    AnimatorState s;
    if (!p.String(sj, "name", s.name, where, true)) return fail();
    if (c->FindState(s.name) >= 0) {
      p.Fail(where, "a second state \"" + s.name + "\"");
      return fail();
    }
    c->states.push_back(std::move(s));
  }
  for (size_t i = 0; i < states->size(); ++i) {
    const Json& sj = (*states)[i];
    // This reference stays valid through the loop body because c->states got all its elements in
    // the pass above; adding states here could reallocate the vector under it.
    AnimatorState& s = c->states[i];
    std::string where = "states[" + std::to_string(i) + "] \"" + s.name + "\"";
    // Remembered so that the length check below can tell a length written in the file from one
    // taken from the clip.
    bool lengthSet = sj.contains("length");
    // "clip": null means the same as no clip. A string is loaded as an asset, anything else is
    // parsed as an inline clip that is handed the state's name.
    if (auto cl = sj.find("clip"); cl != sj.end() && !cl->is_null()) {
      std::string problem;
      if (cl->is_string()) {
        s.clip = Assets::Load<AnimationClip>(cl->get<std::string>(), &problem);
        if (!s.clip) {
          p.Fail(where, "clip \"" + cl->get<std::string>() + "\": " + problem);
          return fail();
        }
      } else {
        s.clip = AnimationClip::FromJson(*cl, s.name, problem);
        if (!s.clip) {
          p.Fail(where, "clip: " + problem);
          return fail();
        }
      }
      // The clip's values go in first and the state's own keys are read over them, so this order
      // matters. A looping 2 second clip in a state with "length": 0.5 gives 0.5 seconds, still
      // looping.
      s.length = s.clip->length;
      s.loop = s.clip->loop;
    }
    if (!p.Number(sj, "length", s.length, where) || !p.Number(sj, "speed", s.speed, where) ||
        !p.Bool(sj, "loop", s.loop, where))
      return fail();
    // A written "length": 0 is refused, while a clip of length 0 with no written length gets 1/60
    // second. With neither clip nor length the struct's 1 second stands.
    if (s.length <= 0) {
      // A zero-length state would have no normalized time; count it as one frame long.
      if (lengthSet) {
        p.Fail(where, "length: expected more than 0 seconds");
        return fail();
      }
      s.length = 1.0f / 60.0f;
    }
    if (auto b = sj.find("behaviours"); b != sj.end()) {
      if (!b->is_array()) {
        p.Fail(where, "behaviours: expected a list of names, found " + JsonKind(*b));
        return fail();
      }
      for (auto& bj : *b) {
        if (!bj.is_string()) {
          p.Fail(where, "behaviours: expected a list of names, found " + JsonKind(bj));
          return fail();
        }
        std::string name = bj.get<std::string>();
        // The one problem that does not end the load. The registry is asked now, so a behaviour
        // must be registered before the controller loads; registering it later does not bring it
        // back into this state.
        if (!StateBehaviourRegistry::Has(name)) {
          Log::Error(file + ": " + where + ": no state behaviour named \"" + name + "\"; the state goes without it");
          continue;
        }
        s.behaviours.push_back(name);
      }
    }
    if (auto t = sj.find("transitions"); t != sj.end()) {
      if (!t->is_array()) {
        p.Fail(where, "transitions: expected a list, found " + JsonKind(*t));
        return fail();
      }
      // List order is kept, as the animator tries transitions in file order and the first that
      // holds wins.
      for (size_t k = 0; k < t->size(); ++k) {
        AnimatorTransition tr;
        if (!ReadTransition(p, *c, (*t)[k], where + ".transitions[" + std::to_string(k) + "]", tr, false))
          return fail();
        s.transitions.push_back(std::move(tr));
      }
    }
  }
  if (auto a = j.find("anyState"); a != j.end()) {
    if (!a->is_array()) {
      p.Fail("anyState", "expected a list, found " + JsonKind(*a));
      return fail();
    }
    for (size_t k = 0; k < a->size(); ++k) {
      AnimatorTransition tr;
      if (!ReadTransition(p, *c, (*a)[k], "anyState[" + std::to_string(k) + "]", tr, true)) return fail();
      c->anyStateTransitions.push_back(std::move(tr));
    }
  }
  std::string def;
  // Absent or empty leaves index 0, the first state. An unknown name fails the load instead of
  // falling back to it.
  if (!p.String(j, "defaultState", def, "", false)) return fail();
  if (!def.empty()) {
    c->defaultState = c->FindState(def);
    if (c->defaultState < 0) {
      p.Fail("defaultState", "no state \"" + def + "\"");
      return fail();
    }
  }
  return c;
}

std::shared_ptr<AnimatorController> AnimatorController::LoadFile(const std::string& path, std::string& error) {
  Json j;
  if (!ReadJsonFile(path, j, error)) return nullptr;
  return FromJson(j, path, error);
}

namespace {
// The constant exists for its initialiser, which registers the loader as a side effect of static
// initialisation.
[[maybe_unused]] const bool registered = [] {
  Assets::RegisterLoader<AnimatorController>(
      [](const std::string& name, std::string& error) -> std::shared_ptr<Asset> {
        // A bare name such as "Door" becomes "animators/Door.json"; a name already ending in
        // ".json" is used as the relative path unchanged.
        std::string rel = name.ends_with(".json") ? name : "animators/" + name + ".json";
        return AnimatorController::LoadFile(Assets::PathOf(rel), error);
      });
  return true;
}();
}  // namespace

}  // namespace hf
