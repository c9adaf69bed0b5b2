// The floor our physics frame is measured against: the peer's physics scene on
// Bullet alone, set up as PhysicsWorld sets up its world, shapes and bodies, and
// stepped as the engine steps it (fixed steps of 0.02 s within frames of 1/60 s).
// Only the simulation runs: there are no nodes to bring in or write back and no
// contacts to hand out, so what our frame takes beyond this is the engine's.
//
// BM_BulletPhysics/<boxes>/<sleep> matches BM_PeerPhysics/<boxes>/<sleep>; the
// same bodies fall asleep at the same moments (the label), as the two run the
// same simulation.

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "bench/peer/PeerScene.h"

namespace {

btVector3 ToBt(hf::Vector3 v) { return {v.x, v.y, v.z}; }

// A box as PhysicsWorld builds one: margin at most 4 cm and a fifth of the
// smallest half size, faces clipped for flat contacts.
std::unique_ptr<btBoxShape> Box(hf::Vector3 half) {
  auto box = std::make_unique<btBoxShape>(ToBt(half));
  box->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
  box->initializePolyhedralFeatures();
  return box;
}

struct BulletScene {
  BulletScene(int boxes, bool sleep) {
    world.setGravity(gravity);
    boxSphere.m_swapped = true;
    dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox);
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere);
    world.setForceUpdateAllAabbs(false);
    gDeactivationTime = 0.5f;
    btContactSolverInfo& info = world.getSolverInfo();
    info.m_numIterations = 10;
    info.m_splitImpulse = 1;
    info.m_splitImpulsePenetrationThreshold = -0.04f;

    // The floor: a plain solid collider, which counts as asleep.
    floor.setCollisionShape(floorShape.get());
    floor.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    floor.setFriction(0.6f);
    floor.setRestitution(0);
    floor.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -peer::kFloorHeight / 2, 0)));
    world.addCollisionObject(&floor, kGroupPlain, kGroupBody | kGroupTrigger | kGroupQuery);
    floor.setActivationState(ISLAND_SLEEPING);

    // A Rigidbody's defaults: 1 kg, no drag, angular drag 0.05 per second, swept
    // when fast, the sleep speed of 0.3 m/s.
    const float dt = 0.02f;
    auto damping = [dt](float perSecond) {
      float k = perSecond * dt;
      return k <= 0 ? 0.0f : 1.0f - std::pow(1.0f - k, 1.0f / dt);
    };
    btVector3 lo, hi;
    boxShape->getAabb(btTransform::getIdentity(), lo, hi);
    btVector3 e = hi - lo;
    float smallest = float(std::min({e.x(), e.y(), e.z()}));
    float radius = std::max(0.05f, float((hi - lo).length()) * 0.5f);
    btVector3 inertia(0, 0, 0);
    boxShape->calculateLocalInertia(1, inertia);
    for (int i = 0; i < boxes; ++i) {
      btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, boxShape.get(), inertia);
      info.m_friction = 0.6f;
      info.m_restitution = 0;
      auto body = std::make_unique<btRigidBody>(info);
      body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
      btTransform frame(btQuaternion::getIdentity(), ToBt(peer::BoxStart(i)));
      body->setWorldTransform(frame);
      body->setInterpolationWorldTransform(frame);
      body->setGravity(gravity);
      body->setDamping(damping(0), damping(0.05f));
      body->setCcdMotionThreshold(std::max(world.getDispatchInfo().m_allowedCcdPenetration, 0.2f * smallest));
      body->setCcdSweptSphereRadius(0.45f * smallest);
      if (sleep) body->setSleepingThresholds(0.3f, 0.3f / radius);
      else body->setSleepingThresholds(0, 0);
      world.addRigidBody(body.get(), kGroupBody, kGroupPlain | kGroupBody | kGroupTrigger | kGroupQuery);
      body->activate(true);
      bodies.push_back(std::move(body));
    }
  }
  ~BulletScene() {
    for (auto& b : bodies) world.removeRigidBody(b.get());
    world.removeCollisionObject(&floor);
  }

  // The engine's frame: fixed steps while a whole one fits in the time gone.
  void Frame() {
    accumulator += double(float(1.0 / peer::kFramesPerSecond));
    const double fixed = 0.02f;
    while (accumulator >= fixed - 1e-7) {
      accumulator -= fixed;
      world.stepSimulation(float(fixed), 0);
    }
  }

  int Asleep() const {
    int n = 0;
    for (auto& b : bodies) n += b->getActivationState() == ISLAND_SLEEPING;
    return n;
  }

  static constexpr int kGroupPlain = 1, kGroupBody = 2, kGroupTrigger = 4, kGroupQuery = 8;
  const btVector3 gravity{0, -9.81f, 0};
  btDefaultCollisionConfiguration config;
  btSphereBoxCollisionAlgorithm::CreateFunc sphereBox, boxSphere;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::unique_ptr<btBoxShape> floorShape = Box({peer::kFloorWidth / 2, peer::kFloorHeight / 2, peer::kFloorWidth / 2});
  std::unique_ptr<btBoxShape> boxShape = Box(hf::Vector3::One() * (peer::kBoxSize / 2));
  btCollisionObject floor;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  double accumulator = 0;
};

void BM_BulletPhysics(benchmark::State& state) {
  const int boxes = int(state.range(0));
  const bool sleep = state.range(1) != 0;
  std::vector<int> asleep;
  for (auto _ : state) {
    BulletScene scene(boxes, sleep);
    asleep.clear();
    for (int i = 0; i < peer::kWarmFrames; ++i) scene.Frame();
    std::chrono::duration<double> took{0};
    for (int s = 0; s < peer::kTimedFrames / peer::kFramesPerSecond; ++s) {
      auto t0 = std::chrono::steady_clock::now();
      for (int i = 0; i < peer::kFramesPerSecond; ++i) scene.Frame();
      took += std::chrono::steady_clock::now() - t0;
      asleep.push_back(scene.Asleep());
    }
    state.SetIterationTime(took.count() / peer::kTimedFrames);
  }
  state.SetLabel(peer::AsleepBySecond(asleep));
}

BENCHMARK(BM_BulletPhysics)
    ->ArgsProduct({{50, peer::kDefaultBoxes, 800}, {1, 0}})
    ->ArgNames({"boxes", "sleep"})
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
