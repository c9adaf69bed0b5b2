#pragma once
// The frame benchmarks' scene: a tree of nodes with a few components that do a
// little work every frame, as a level scene's tasks and props would.

#include <cmath>
#include <vector>

#include "engine/core/Engine.h"

namespace hfbench {

/// Turns its node a little every frame.
class Spinner : public hf::Component {
 public:
  float speed = 45;

 protected:
  void Update() override { GetNode()->Rotate({0, speed * hf::Time::DeltaTime(), 0}); }
};

/// Bobs its node up and down with the game clock.
class Bobber : public hf::Component {
 public:
  float phase = 0;

 protected:
  void Update() override {
    hf::Vector3 p = GetNode()->LocalPosition();
    p.y = 0.1f * std::sin(static_cast<float>(hf::Time::TimeSinceStart()) * 2 + phase);
    GetNode()->SetLocalPosition(p);
  }
};

/// Reads its node's world position, as a task checking a distance would.
class Watcher : public hf::Component {
 public:
  float nearest = 0;

 protected:
  void Update() override { nearest = std::min(nearest, GetNode()->Position().SqrMagnitude()); }
};

/// Builds `count` nodes as a tree (each node up to four children, breadth first)
/// with a Spinner on every 10th, a Bobber on every 15th and a Watcher on every 20th.
inline std::vector<hf::Node*> BuildFrameScene(hf::Engine& engine, int count) {
  std::vector<hf::Node*> nodes;
  nodes.reserve(count);
  nodes.push_back(engine.CreateNode("Level"));
  for (size_t parent = 0; static_cast<int>(nodes.size()) < count; ++parent)
    for (int c = 0; c < 4 && static_cast<int>(nodes.size()) < count; ++c) {
      hf::Node* n = nodes[parent]->CreateChild("Item");
      n->SetLocalPosition({static_cast<float>(c) - 1.5f, 0.5f, 0.25f});
      nodes.push_back(n);
    }
  for (size_t i = 0; i < nodes.size(); ++i) {
    if (i % 10 == 0) nodes[i]->AddComponent<Spinner>()->speed = 10.0f + static_cast<float>(i % 7);
    if (i % 15 == 0) nodes[i]->AddComponent<Bobber>()->phase = static_cast<float>(i);
    if (i % 20 == 0) nodes[i]->AddComponent<Watcher>();
  }
  return nodes;
}

}  // namespace hfbench
