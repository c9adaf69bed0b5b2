#pragma once
// Keyframed clips: tracks that drive a node or its descendants by relative path.
//
// File format (content/animations/<name>.json, or inline where a clip is expected):
//
//   {
//     "name": "Take 001",            // optional; else the asset name's last path segment
//     "length": 1.0,                 // seconds; optional, else the last key's time
//     "loop": false,                 // optional, false by default
//     "tracks": [
//       {"path": "",      "property": "localPosition", "keys": [{"time": 0, "value": [0, 0, 0]},
//                                                               {"time": 1, "value": [0, 2, 0]}]},
//       {"path": "Arm/Hand", "property": "localRotation", "keys": [{"time": 0, "value": [0, 0, 0]},
//                                                                 {"time": 1, "value": [0, 90, 0]}]},
//       {"path": "Panel", "property": "alpha",  "keys": [{"time": 0, "value": 0}, {"time": 0.5, "value": 1}]},
//       {"path": "Badge", "property": "active", "keys": [{"time": 0, "value": false}, {"time": 0.8, "value": true}]}
//     ]
//   }
//
// `path` is a slash path below the animated node ("" is the node itself). Properties:
// localPosition, localRotation (Euler degrees, interpolated per angle as written, so
// 0 -> 270 turns three quarters), localScale, alpha (through the node's AlphaTarget),
// active (a step: the latest key at or before the time holds). Values between keys
// are linear; before the first key the first value holds, after the last the last.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/data/Asset.h"
#include "engine/data/Reflect.h"

namespace hf {

class Node;

enum class TrackProperty : int {
  LocalPosition = 0,
  LocalRotation = 1,
  LocalScale = 2,
  Alpha = 3,
  Active = 4,
};

struct Keyframe {
  float time = 0;  ///< seconds from the clip's start
  Vector3 value;   ///< vectors use x, y, z; alpha and active use x (active: 0 or 1)
};

struct AnimationTrack {
  std::string path;
  TrackProperty property = TrackProperty::LocalPosition;
  std::vector<Keyframe> keys;  ///< ascending by time, at least one
  /// The value at `time` seconds (no wrapping: the caller maps loops).
  Vector3 Evaluate(float time) const;
};

class AnimationClip : public Asset {
 public:
  /// The name a clip player knows it by ("Take 001").
  std::string clipName;
  float length = 0;  ///< seconds
  bool loop = false;
  std::vector<AnimationTrack> tracks;

  /// Builds a clip from its JSON form. On failure returns null and sets `error` to
  /// "<where>: <problem>"; `where` names the place in the file ("tracks[2]").
  static std::shared_ptr<AnimationClip> FromJson(const Json& j, const std::string& defaultName, std::string& error);
  /// Reads content/animations/<name>.json (or an absolute path ending in .json).
  static std::shared_ptr<AnimationClip> LoadFile(const std::string& path, const std::string& defaultName,
                                                 std::string& error);
};

/// One property value sampled from a clip, ready to apply to a node.
struct SampledValue {
  TrackProperty property = TrackProperty::LocalPosition;
  Vector3 value;
};

/// Sampled values by (node, property), read in the order a map of them would give.
/// A flat list sorted once per sampling: an animator samples every frame, and a map
/// allocated a node for each value each time.
class PoseValues {
 public:
  using Key = std::pair<Node*, int>;
  using Item = std::pair<Key, Vector3>;
  void clear() {
    items_.clear();
    sorted_ = true;
  }
  /// A later value for the same key wins.
  void Set(Key key, Vector3 value) {
    items_.push_back({key, value});
    sorted_ = false;
  }
  const Vector3* Find(Key key) const;
  bool Has(Key key) const { return Find(key) != nullptr; }
  std::vector<Item>::const_iterator begin() const {
    Sort();
    return items_.begin();
  }
  std::vector<Item>::const_iterator end() const {
    Sort();
    return items_.end();
  }

 private:
  void Sort() const;
  mutable std::vector<Item> items_;
  mutable bool sorted_ = true;
};

/// Resolves a clip's track paths below one root node and applies sampled poses.
/// Lookups are cached per node path; a missing node is reported once and skipped.
class ClipBinder {
 public:
  /// `owner` labels error lines ("animator on /Hand").
  void SetRoot(Node* root, std::string owner);
  Node* Resolve(const std::string& path);
  /// Samples `clip` at `time` seconds (already wrapped or clamped) into `out`, keyed by
  /// (node, property); later tracks for the same key win.
  void Sample(const AnimationClip& clip, float time, PoseValues& out);
  /// Applies one value to a node.
  static void Apply(Node* node, TrackProperty property, Vector3 value);
  /// Reads the node's current value of a property.
  static Vector3 Read(Node* node, TrackProperty property);

 private:
  Node* root_ = nullptr;
  std::string owner_;
  std::map<std::string, Ptr<Node>> cache_;
  std::map<std::string, bool> reported_;
};

/// Maps seconds in a state or clip to seconds within the clip: wraps when looping,
/// clamps otherwise.
float ClipLocalTime(float seconds, float length, bool loop);

}  // namespace hf
