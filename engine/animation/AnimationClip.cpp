/*
 * Builds clips from checked JSON, samples their tracks at a given time and writes the results to
 * nodes. A load runs from the loader registered at the end through LoadFile to FromJson, which
 * refuses tracks without keys or with keys out of order, as Evaluate relies on that order. In
 * play, the caller maps its time with ClipLocalTime, ClipBinder::Sample gathers one value per node
 * and property into a PoseValues, and Apply writes each of them. SetRoot has to come first:
 * without a root no path resolves and sampling yields nothing.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include "engine/data/JsonFile.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/AlphaTarget.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"

namespace hf {

namespace {

bool PropertyFromName(const std::string& s, TrackProperty& out) {
  // Two spellings lead to LocalRotation, so tracks using either one write the same property.
  static const std::pair<const char*, TrackProperty> names[] = {
      {"localPosition", TrackProperty::LocalPosition},
      {"localRotation", TrackProperty::LocalRotation},
      {"localEulerAngles", TrackProperty::LocalRotation},
      {"localScale", TrackProperty::LocalScale},
      {"alpha", TrackProperty::Alpha},
      {"active", TrackProperty::Active},
  };
  for (auto& [n, p] : names)
    if (s == n) {
      out = p;
      return true;
    }
  return false;
}

bool IsVectorProperty(TrackProperty p) {
  return p == TrackProperty::LocalPosition || p == TrackProperty::LocalRotation || p == TrackProperty::LocalScale;
}

// Packs each kind of value into a Vector3, so that one key type serves every property: a number
// goes into x, and true becomes (1, 0, 0). `problem` names no place in the file; FromJson puts the
// track and key in front.
bool ReadKeyValue(const Json& v, TrackProperty p, Vector3& out, std::string& problem) {
  if (IsVectorProperty(p)) {
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number()) {
      problem = "value: expected [x, y, z], found " + JsonKind(v);
      return false;
    }
    out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    return true;
  }
  if (p == TrackProperty::Active) {
    if (!v.is_boolean()) {
      problem = "value: expected true or false, found " + JsonKind(v);
      return false;
    }
    out = {v.get<bool>() ? 1.0f : 0.0f, 0, 0};
    return true;
  }
  if (!v.is_number()) {
    problem = "value: expected a number, found " + JsonKind(v);
    return false;
  }
  out = {v.get<float>(), 0, 0};
  return true;
}

}  // namespace

float ClipLocalTime(float seconds, float length, bool loop) {
  // Also keeps a zero length away from fmod, which would return NaN.
  if (length <= 0) return 0;
  if (!loop) return Mathf::Clamp(seconds, 0.0f, length);
  // fmod keeps the sign of its first argument: -0.25 s in a 1 s loop gives -0.25, moved up to
  // 0.75. A time of exactly one length wraps to 0, so a loop shows its start there and not its
  // last key.
  float t = std::fmod(seconds, length);
  return t < 0 ? t + length : t;
}

Vector3 AnimationTrack::Evaluate(float time) const {
  if (keys.empty()) return {};
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // Few keys per track: a linear walk is as quick as a search.
  size_t i = 1;
  while (i < keys.size() && keys[i].time < time) ++i;
  // The early returns took both ends, so here a.time < time <= b.time. With keys at 1 s (value 10)
  // and 3 s (value 20), 1.5 s gives t = 0.25 and a value of 12.5.
  const Keyframe& a = keys[i - 1];
  const Keyframe& b = keys[i];
  // No blending: b counts only once its time is reached. With false at 0, true at 0.8 and false at
  // 1, a time of 0.79 is still off and 0.8 is on.
  if (property == TrackProperty::Active) return time >= b.time ? b.value : a.value;
  float span = b.time - a.time;
  float t = span > 0 ? (time - a.time) / span : 1.0f;
  return Vector3::LerpUnclamped(a.value, b.value, t);
}

// Stops at the first problem and drops the half-built clip, so a caller gets a complete clip or
// null. Fields it does not know are ignored, and a clip without tracks is accepted with length 0.
std::shared_ptr<AnimationClip> AnimationClip::FromJson(const Json& j, const std::string& defaultName,
                                                       std::string& error) {
  if (!j.is_object()) {
    error = "expected a clip object, found " + JsonKind(j);
    return nullptr;
  }
  auto clip = std::make_shared<AnimationClip>();
  clip->clipName = defaultName;
  if (auto it = j.find("name"); it != j.end()) {
    if (!it->is_string()) {
      error = "name: expected a string, found " + JsonKind(*it);
      return nullptr;
    }
    clip->clipName = it->get<std::string>();
  }
  if (auto it = j.find("loop"); it != j.end()) {
    if (!it->is_boolean()) {
      error = "loop: expected true or false, found " + JsonKind(*it);
      return nullptr;
    }
    clip->loop = it->get<bool>();
  }
  float lastKey = 0;
  if (auto it = j.find("tracks"); it != j.end()) {
    if (!it->is_array()) {
      error = "tracks: expected a list, found " + JsonKind(*it);
      return nullptr;
    }
    for (size_t i = 0; i < it->size(); ++i) {
      const Json& tj = (*it)[i];
      std::string where = "tracks[" + std::to_string(i) + "]";
      if (!tj.is_object()) {
        error = where + ": expected an object, found " + JsonKind(tj);
        return nullptr;
      }
      AnimationTrack track;
      if (auto p = tj.find("path"); p != tj.end()) {
        if (!p->is_string()) {
          error = where + ": path: expected a string, found " + JsonKind(*p);
          return nullptr;
        }
        track.path = p->get<std::string>();
      }
      // The property has to be known before the keys are read, because it decides which form
      // ReadKeyValue accepts.
      auto prop = tj.find("property");
      if (prop == tj.end() || !prop->is_string() || !PropertyFromName(prop->get<std::string>(), track.property)) {
        error = where + ": property: expected one of localPosition, localRotation, localScale, alpha, active" +
                (prop != tj.end() && prop->is_string() ? ", found \"" + prop->get<std::string>() + "\"" : "");
        return nullptr;
      }
      auto keys = tj.find("keys");
      // An empty list is refused here because back() below needs a last key.
      if (keys == tj.end() || !keys->is_array() || keys->empty()) {
        error = where + ": keys: expected a list of at least one key";
        return nullptr;
      }
      for (size_t k = 0; k < keys->size(); ++k) {
        const Json& kj = (*keys)[k];
        std::string kw = where + ".keys[" + std::to_string(k) + "]";
        if (!kj.is_object() || !kj.contains("time") || !kj["time"].is_number() || !kj.contains("value")) {
          error = kw + ": expected {\"time\": seconds, \"value\": ...}";
          return nullptr;
        }
        Keyframe key;
        key.time = kj["time"].get<float>();
        std::string problem;
        if (!ReadKeyValue(kj["value"], track.property, key.value, problem)) {
          error = kw + ": " + problem;
          return nullptr;
        }
        // Equal times are allowed: two keys at the same time make a jump instead of a slope.
        if (!track.keys.empty() && key.time < track.keys.back().time) {
          error = kw + ": time " + std::to_string(key.time) + " comes before the previous key";
          return nullptr;
        }
        track.keys.push_back(key);
      }
      lastKey = std::max(lastKey, track.keys.back().time);
      clip->tracks.push_back(std::move(track));
    }
  }
  clip->length = lastKey;
  // A written length wins over the last key. With the last key at 0.8 and a length of 1, the final
  // value holds for 0.2 s before a loop restarts; a shorter length leaves the later keys
  // unreached.
  if (auto it = j.find("length"); it != j.end()) {
    if (!it->is_number() || it->get<float>() < 0) {
      error = "length: expected seconds (0 or more), found " + (it->is_number() ? it->dump() : JsonKind(*it));
      return nullptr;
    }
    clip->length = it->get<float>();
  }
  return clip;
}

std::shared_ptr<AnimationClip> AnimationClip::LoadFile(const std::string& path, const std::string& defaultName,
                                                       std::string& error) {
  Json j;
  if (!ReadJsonFile(path, j, error)) return nullptr;
  // A read failure keeps the reader's own error text; only problems found by FromJson get the path
  // put in front here.
  std::string problem;
  auto clip = FromJson(j, defaultName, problem);
  if (!clip) error = path + ": " + problem;
  return clip;
}

// ------------------------------------------------------------------ binding

void ClipBinder::SetRoot(Node* root, std::string owner) {
  // Cached nodes belong to the old root. The paths already reported are kept, so a path is
  // reported once per binder even across roots.
  if (root != root_) cache_.clear();
  root_ = root;
  owner_ = std::move(owner);
}

Node* ClipBinder::Resolve(const std::string& path) {
  if (!root_) return nullptr;
  if (path.empty()) return root_;
  // A failed lookup leaves an empty slot behind, which sends the next call to the search again.
  Ptr<Node>& slot = cache_[path];
  if (Node* n = slot.Get()) return n;
  // Not found yet or destroyed since: nodes may appear later, so look again.
  Node* n = root_->Find(path);
  slot.Reset(n);
  // Sample resolves every track each time it runs, so without this flag a missing node would log
  // an error each time.
  if (!n && !reported_[path]) {
    reported_[path] = true;
    Log::Error(owner_ + ": no node \"" + path + "\" below \"" + root_->Path() + "\" to animate");
  }
  return n;
}

void ClipBinder::Sample(const AnimationClip& clip, float time, PoseValues& out) {
  for (auto& track : clip.tracks) {
    Node* n = Resolve(track.path);
    if (!n) continue;
    // Keyed by node, not by path, so two tracks reaching the same node and property fall together
    // and the later one wins.
    out.Set({n, static_cast<int>(track.property)}, track.Evaluate(time));
  }
}

// Runs from const readers, hence the mutable members. Values set as A=1, B=5, A=2 sort to A=1,
// A=2, B=5 and shrink to A=2, B=5. The order follows node addresses and says nothing about parents
// and children.
void PoseValues::Sort() const {
  if (sorted_) return;
  sorted_ = true;
  // Stable, so that of two values for one key the later one is last, and kept.
  std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) { return a.first < b.first; });
  size_t kept = 0;
  for (size_t i = 0; i < items_.size(); ++i) {
    if (i + 1 < items_.size() && items_[i + 1].first == items_[i].first) continue;
    // `kept` never passes i, so compacting in place overwrites no item still to be read.
    items_[kept++] = items_[i];
  }
  items_.resize(kept);
}

// The pointer leads into the list itself and must not be kept across a later Set or clear.
const Vector3* PoseValues::Find(Key key) const {
  Sort();
  auto it = std::lower_bound(items_.begin(), items_.end(), key, [](const Item& a, const Key& k) { return a.first < k; });
  return it != items_.end() && it->first == key ? &it->second : nullptr;
}

namespace {
AlphaTarget* AlphaTargetOf(Node* node) {
  // A component waiting to be destroyed is passed over, so a replacement on the same node is found
  // at once.
  for (auto& c : node->Components())
    if (auto* a = dynamic_cast<AlphaTarget*>(c.get()); a && !c->IsDestroyRequested()) return a;
  return nullptr;
}
}  // namespace

void ClipBinder::Apply(Node* node, TrackProperty property, Vector3 value) {
  switch (property) {
    case TrackProperty::LocalPosition: node->SetLocalPosition(value); break;
    case TrackProperty::LocalRotation: node->SetLocalEulerAngles(value); break;
    case TrackProperty::LocalScale: node->SetLocalScale(value); break;
    case TrackProperty::Alpha:
      // On a node without an AlphaTarget the value is dropped silently; Read answers 1 for such a
      // node.
      if (AlphaTarget* a = AlphaTargetOf(node)) a->SetAlpha(value.x);
      break;
    case TrackProperty::Active: {
      bool on = value.x >= 0.5f;
      // Apply runs for each sampled value at every pose, so SetActive is called only on a real
      // change.
      if (node->ActiveSelf() != on) node->SetActive(on);
      break;
    }
  }
}

// Uses the same packing as the keys, so a value read here can be blended with sampled ones and
// handed back to Apply.
Vector3 ClipBinder::Read(Node* node, TrackProperty property) {
  switch (property) {
    case TrackProperty::LocalPosition: return node->LocalPosition();
    case TrackProperty::LocalRotation: return node->LocalEulerAngles();
    case TrackProperty::LocalScale: return node->LocalScale();
    case TrackProperty::Alpha: {
      AlphaTarget* a = AlphaTargetOf(node);
      return {a ? a->GetAlpha() : 1.0f, 0, 0};
    }
    case TrackProperty::Active: return {node->ActiveSelf() ? 1.0f : 0.0f, 0, 0};
  }
  return {};
}

namespace {
std::string LastSegment(const std::string& name) {
  auto slash = name.find_last_of('/');
  std::string s = slash == std::string::npos ? name : name.substr(slash + 1);
  // "ui/Open.json" becomes "Open"; a segment that is nothing but ".json" stays whole rather than
  // ending up empty.
  if (s.size() > 5 && s.ends_with(".json")) s.resize(s.size() - 5);
  return s;
}

// The lambda runs while static objects are initialised; the constant exists only to trigger it.
[[maybe_unused]] const bool registered = [] {
  Assets::RegisterLoader<AnimationClip>([](const std::string& name, std::string& error) -> std::shared_ptr<Asset> {
    // "hand/Wave" becomes "animations/hand/Wave.json", while a name already ending in .json is
    // used as it stands.
    std::string rel = name.ends_with(".json") ? name : "animations/" + name + ".json";
    return AnimationClip::LoadFile(Assets::PathOf(rel), LastSegment(name), error);
  });
  return true;
}();
}  // namespace

}  // namespace hf
