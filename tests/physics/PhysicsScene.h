#pragma once
// Scenes built in code for the physics tests: an engine, a main camera and
// helpers for bodies and colliders.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"

namespace hftest {

/// Writes every contact its node is told of: "<node>.collision <other>" / "<node>.trigger <other>".
class ContactLog : public hf::Component {
  HF_COMPONENT(ContactLog, hf::Component)
 public:
  std::vector<std::string>* log = nullptr;
  std::vector<hf::Collision> collisions;

 protected:
  void OnCollisionEnter(const hf::Collision& c) override {
    collisions.push_back(c);
    if (log) log->push_back(GetNode()->Name() + ".collision " + c.node->Name());
  }
  void OnTriggerEnter(hf::Collider* other) override {
    if (log) log->push_back(GetNode()->Name() + ".trigger " + other->GetNode()->Name());
  }
};

class PhysicsScene : public ::testing::Test {
 protected:
  hf::Engine engine;
  std::vector<std::string> contacts;

  hf::Node* Box(const std::string& name, hf::Vector3 pos, hf::Vector3 size = {1, 1, 1}, hf::Node* parent = nullptr) {
    hf::Node* n = engine.CreateNode(name, parent);
    n->SetPosition(pos);
    n->AddComponent<hf::BoxCollider>()->size = size;
    return n;
  }
  hf::Node* Ball(const std::string& name, hf::Vector3 pos, float radius = 0.5f, hf::Node* parent = nullptr) {
    hf::Node* n = engine.CreateNode(name, parent);
    n->SetPosition(pos);
    n->AddComponent<hf::SphereCollider>()->radius = radius;
    return n;
  }
  static hf::Rigidbody* Body(hf::Node* n, bool kinematic = false) {
    auto* rb = n->AddComponent<hf::Rigidbody>();
    rb->isKinematic = kinematic;
    return rb;
  }
  ContactLog* Listen(hf::Node* n) {
    auto* l = n->AddComponent<ContactLog>();
    l->log = &contacts;
    return l;
  }
  /// A main camera at `pos` looking along +Z.
  hf::Camera* MainCamera(hf::Vector3 pos = {0, 0, -10}) {
    hf::Node* n = engine.CreateNode("Camera");
    n->SetTag(hf::Camera::kMainCameraTag);
    n->SetPosition(pos);
    return n->AddComponent<hf::Camera>();
  }
  hf::Vector2 ScreenCentre() const {
    return {engine.ScreenWidth() * 0.5f, engine.ScreenHeight() * 0.5f};
  }
  void Steps(int fixedSteps) { engine.RunSeconds(fixedSteps * 0.02); }
  int Count(const std::string& line) const {
    int n = 0;
    for (auto& l : contacts) n += l == line;
    return n;
  }
};

/// A w x h rectangle on the XY plane facing -Z, texture coordinate (0, 0) at its
/// lower left corner and (1, 1) at the upper right.
inline std::shared_ptr<hf::Mesh> Rectangle(float w, float h) {
  auto m = std::make_shared<hf::Mesh>();
  m->positions = {{-w / 2, -h / 2, 0}, {w / 2, -h / 2, 0}, {w / 2, h / 2, 0}, {-w / 2, h / 2, 0}};
  m->normals.assign(4, {0, 0, -1});
  m->uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  m->indices = {0, 3, 2, 0, 2, 1};
  m->SetName("rectangle");
  return m;
}

}  // namespace hftest
