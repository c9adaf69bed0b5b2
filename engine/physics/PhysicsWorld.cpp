#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <map>
#include <tuple>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshRaycast.h"
#include "engine/physics/Rigidbody.h"

namespace hf {

namespace {

// Broadphase groups. Plain solid colliders never pair with each other (they
// cannot move each other and tell nobody), everything else may.
constexpr int kGroupPlain = 1;
constexpr int kGroupBody = 2;
constexpr int kGroupTrigger = 4;
constexpr int kGroupQuery = 8;
constexpr int kMaskPlain = kGroupBody | kGroupTrigger | kGroupQuery;
constexpr int kMaskBody = kGroupPlain | kGroupBody | kGroupTrigger | kGroupQuery;
constexpr int kMaskTrigger = kGroupPlain | kGroupBody | kGroupTrigger | kGroupQuery;

constexpr int kUserCollider = 1;
constexpr int kUserBody = 2;

// A manifold point this close counts as touching; once touching, a pair stays
// so while Bullet keeps any point for it (its breaking distance gives hysteresis).
constexpr float kTouchDistance = 0.002f;
// Bullet needs a finite ray.
constexpr float kLongestRay = 1e5f;
constexpr float kMinExtent = 1e-4f;

btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
Vector3 FromBt(const btVector3& v) { return {float(v.x()), float(v.y()), float(v.z())}; }
btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
Quaternion FromBt(const btQuaternion& q) { return {float(q.x()), float(q.y()), float(q.z()), float(q.w())}; }
Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
Vector3 MaxEach(Vector3 v, float m) { return {std::max(v.x, m), std::max(v.y, m), std::max(v.z, m)}; }

bool IsIdentity(const btTransform& t) {
  btQuaternion q = t.getRotation();
  return t.getOrigin().length2() < 1e-10f && std::fabs(std::fabs(float(q.w())) - 1) < 1e-7f;
}

bool SameTransform(const btTransform& a, const btTransform& b) {
  return a.getOrigin() == b.getOrigin() && a.getRotation() == b.getRotation();
}

struct ShapeKey {
  ColliderKind kind = ColliderKind::Box;
  float p[4] = {0, 0, 0, 0};
  Vector3 scale;
  const Mesh* mesh = nullptr;
  uint64_t meshVersion = 0;
  bool hull = false;
  bool operator==(const ShapeKey& o) const {
    return kind == o.kind && p[0] == o.p[0] && p[1] == o.p[1] && p[2] == o.p[2] && p[3] == o.p[3] &&
           scale == o.scale && mesh == o.mesh && meshVersion == o.meshVersion && hull == o.hull;
  }
};

}  // namespace

struct BodyHandle;

struct ColliderHandle {
  Collider* collider = nullptr;
  uint64_t id = 0;  // the collider's InstanceId(), kept here for the contact pass
  size_t index = 0;  // in Impl::colliders
  // Shape, built for the node's world scale.
  std::shared_ptr<btCollisionShape> shape;  // may be shared with others of the same form
  std::unique_ptr<btTriangleIndexVertexArray> triangleArray;
  std::vector<btScalar> vertices;  // scaled node-local positions
  std::vector<int> triangles;
  std::shared_ptr<Mesh> mesh;      // kept alive while the shape uses it
  bool isTriangles = false;
  Vector3 shapeOffset;  // shape origin from `center`, scaled node-local (hull centring)
  ShapeKey key;
  bool keyValid = false;
  // Placement: a child of a body's compound, or an object of its own.
  BodyHandle* owner = nullptr;
  int childIndex = -1;
  std::unique_ptr<btCollisionObject> object;
  bool placedAsTrigger = false;
  bool seenTrigger = false;  // isTrigger when the placement was last worked out
  // What the shape was last placed from; unchanged means nothing to do. A plain
  // collider follows its node's world pose; a body's member only its pose in the body
  // (the local poses from its node up to the body's).
  uint64_t seenNodeVersion = 0, seenPath = 0;
  bool seenValid = false;
  Vector3 seenCenter;
};

struct BodyHandle {
  Rigidbody* rb = nullptr;
  size_t index = 0;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btSphereShape> placeholder;  // a body without colliders
  std::unique_ptr<btRigidBody> body;
  btCollisionShape* shape = nullptr;  // the compound, a lone member's shape, or the placeholder
  bool direct = false;                // the body uses its one member's shape itself
  std::vector<ColliderHandle*> members;   // colliders moving with the body
  std::vector<ColliderHandle*> children;  // compound child i -> collider
  ColliderHandle* single = nullptr;       // the one child, if it has one only
  uint64_t singleId = 0;                  // and its id, for the contact pass
  Vector3 com;                            // centre of mass from the node origin, node axes, world units
  bool dirty = true;
  bool empty = true;
  // Settings last applied to Bullet.
  bool kinematic = false, gravity = true;
  CollisionDetection detection = CollisionDetection::Discrete;
  float mass = -1, drag = -1, angularDrag = -1, rollingFriction = -1;
  Vector3 appliedGravity;
  // The node pose as last written (or seen), to notice moves made from code.
  Vector3 writtenPos;
  Quaternion writtenRot;
  // Its local pose and its parent's world pose then: the node has not moved while
  // both are unchanged (read without working out the node's own world pose).
  uint64_t writtenLocal = 0, writtenParent = 0;
  bool writtenValid = false;
  Vector3 velocityBefore;  // at the start of the last step
  bool activeBefore = true;  // awake at the start of the last step
};

namespace {
class PhysicsPicker final : public PointerPicker {
 public:
  Node* PickNode(Vector2 screen) override {
    RaycastHit hit;
    return Physics::RaycastFromScreen(screen, hit) ? hit.node : nullptr;
  }
};

struct PairKey {
  uint64_t a, b;
  // The handles of a and b (not compared): a pair is dropped before its collider goes.
  const ColliderHandle* ha = nullptr;
  const ColliderHandle* hb = nullptr;
  bool operator==(const PairKey& o) const { return a == o.a && b == o.b; }
  bool operator<(const PairKey& o) const { return a != o.a ? a < o.a : b < o.b; }
};
struct PairHash {
  size_t operator()(const PairKey& k) const {
    uint64_t h = (k.a * 0x9E3779B97F4A7C15ull) ^ (k.b + 0x632BE59BD9B4E019ull + (k.a << 6));
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    return size_t(h ^ (h >> 32));
  }
};

// The pairs in touch, looked up once per manifold each step: an open-addressed
// table (ids start at 1, so a zero id marks a free slot) that keeps its memory.
class PairSet {
 public:
  bool Contains(const PairKey& k) const {
    if (size_ == 0) return false;
    for (size_t i = PairHash()(k) & mask_;; i = (i + 1) & mask_) {
      const PairKey& s = slots_[i];
      if (s.a == 0) return false;
      if (s == k) return true;
    }
  }
  void Insert(const PairKey& k) {
    if ((size_ + 1) * 2 > slots_.size()) Grow();
    for (size_t i = PairHash()(k) & mask_;; i = (i + 1) & mask_) {
      PairKey& s = slots_[i];
      if (s.a == 0) {
        s = k;
        ++size_;
        return;
      }
      if (s == k) return;
    }
  }
  void Clear() {
    if (size_ == 0) return;
    std::fill(slots_.begin(), slots_.end(), PairKey{0, 0});
    size_ = 0;
  }
  template <class F>
  void ForEach(F&& f) const {
    if (size_ == 0) return;
    for (const PairKey& s : slots_)
      if (s.a != 0) f(s);
  }
  // Rare (a collider going): rebuilt without the pairs `drop` names.
  template <class F>
  void EraseIf(F&& drop) {
    bool any = false;
    ForEach([&](const PairKey& k) { any = any || drop(k); });
    if (!any) return;
    std::vector<PairKey> keep;
    ForEach([&](const PairKey& k) {
      if (!drop(k)) keep.push_back(k);
    });
    Clear();
    for (const PairKey& k : keep) Insert(k);
  }
  size_t Size() const { return size_; }

 private:
  void Grow() {
    std::vector<PairKey> old;
    old.swap(slots_);
    slots_.assign(std::max<size_t>(64, old.size() * 2), PairKey{0, 0});
    mask_ = slots_.size() - 1;
    size_ = 0;
    for (const PairKey& k : old)
      if (k.a != 0) Insert(k);
  }
  std::vector<PairKey> slots_;
  size_t mask_ = 0;
  size_t size_ = 0;
};

// One contact to tell, gathered during the step and sent after it.
struct PendingContact {
  bool trigger = false;
  Ptr<Collider> a, b;
  Vector3 velocityA, velocityB;
  std::vector<ContactPoint> points;  // normals from b towards a
};
}  // namespace

struct PhysicsWorld::Impl {
  explicit Impl(Engine& e)
      : engine(e), dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config) {
    world.setGravity(ToBt(gravity));
    // A sphere against a box is a closest point on the box: Bullet's own sphere-box
    // test, where its default would run the general convex (GJK) test. Poured beans
    // are spheres on box walls, and that test was most of a pour's step.
    boxSphere.m_swapped = true;
    dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox);
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere);
    // Most of a room is still: plain colliders, and bodies at rest. Bullet would
    // refresh every object's bounds each step; only moving ones need it, and Sync
    // refreshes the bounds of whatever it moves itself.
    world.setForceUpdateAllAabbs(false);
    // A body still for half a second is put to sleep (Bullet waits two): what the
    // game drops or pushes comes to rest within a second, and resting bodies cost
    // the solver nothing.
    gDeactivationTime = 0.5f;
    // How fast a body must be still to count is set per body (ApplySleeping), and
    // so are swept tests (ApplyDetection). The rest is chosen for a room of props
    // from a centimetre bean to a metre-wide box, stepped 50 times a second:
    // - broadphase: the dynamic bounds tree. A room holds a few hundred objects,
    //   most of them still, and the tree needs no world bounds given in advance
    //   (an axis sweep does, and slows down as many objects move).
    btContactSolverInfo& info = world.getSolverInfo();
    // - ten solver iterations: a stack of three or four plates or boxes comes to
    //   rest flat; with fewer it sinks into itself and jitters, and each iteration
    //   more costs every awake contact for no visible gain.
    info.m_numIterations = 10;
    // - split impulse: overlap is pushed apart without adding to the velocities,
    //   so a bean or a plate that sank into a surface in one step settles on it
    //   instead of being shot off it. Beyond 4 cm of overlap (a body dropped into
    //   another from code) the push does go into the velocity, which frees it.
    info.m_splitImpulse = 1;
    info.m_splitImpulsePenetrationThreshold = -0.04f;
  }
  ~Impl() {
    // Bodies and objects leave the world before their shapes go.
    for (auto& b : bodies)
      if (b->body) world.removeRigidBody(b->body.get());
    for (auto& c : colliders)
      if (c->object) world.removeCollisionObject(c->object.get());
  }

  Engine& engine;
  btDefaultCollisionConfiguration config;
  btSphereBoxCollisionAlgorithm::CreateFunc sphereBox, boxSphere;
  btCollisionDispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world;
  Vector3 gravity{0, -9.81f, 0};
  float fixedDt = 0.02f;

  std::vector<std::unique_ptr<ColliderHandle>> colliders;
  std::vector<std::unique_ptr<BodyHandle>> bodies;
  // Shapes that a compound may still point at until its body is rebuilt.
  std::vector<std::shared_ptr<btCollisionShape>> retiredShapes;
  // Hulls and boxes by their form, so that a scene loaded again (or a prop repeated)
  // does not work out the same faces again: a hull's faces and edges take longer to
  // find than the rest of a level's first step. Entries nobody uses are dropped when
  // the cache grows past kShapeCacheSize.
  struct HullKey {
    const Mesh* mesh;
    uint64_t version;
    Vector3 scale;
    bool operator<(const HullKey& o) const {
      return std::tie(mesh, version, scale.x, scale.y, scale.z) <
             std::tie(o.mesh, o.version, o.scale.x, o.scale.y, o.scale.z);
    }
  };
  struct HullEntry {
    std::shared_ptr<Mesh> mesh;  // keeps the key's pointer from being reused
    std::shared_ptr<btConvexHullShape> shape;
    Vector3 mid;
  };
  std::map<HullKey, HullEntry> hullCache;
  std::map<std::tuple<float, float, float, float>, std::shared_ptr<btBoxShape>> boxCache;
  static constexpr size_t kShapeCacheSize = 512;
  template <class Map>
  static void TrimShapeCache(Map& cache) {
    if (cache.size() < kShapeCacheSize) return;
    std::erase_if(cache, [](const auto& kv) {
      if constexpr (requires { kv.second.shape; }) return kv.second.shape.use_count() == 1;
      else return kv.second.use_count() == 1;
    });
  }
  std::vector<std::unique_ptr<btTriangleIndexVertexArray>> retiredArrays;
  std::vector<std::unique_ptr<btCompoundShape>> retiredCompounds;
  // Pairs touching after the last step, and the ones found in this one; a step
  // allocates nothing for the pairs that stay in touch.
  PairSet touching, nowTouching;
  // Set when collision objects came or went: the next contact pass reads every manifold.
  bool contactsDirty = true;
  std::vector<std::pair<int, BodyHandle*>> writeOrder;
  uint64_t writeOrderStructure = 0;
  bool writeOrderDirty = true;  // bodies came or went
  // Which body each collider moves with changes only with the hierarchy or registrations.
  uint64_t placementStructure = 0;
  bool placementDirty = true;
  std::vector<std::pair<btVector3, btVector3>> wakeAreas;
  PhysicsPicker picker;

  // --- helpers
  static BodyHandle* OwnerOf(const Collider* c) {
    if (c->isTrigger) return nullptr;
    for (Node* n = c->GetNode(); n; n = n->Parent())
      for (auto& comp : n->Components())
        if (comp->ClassId().IsA(Rigidbody::StaticClassId()))
          if (auto* rb = static_cast<Rigidbody*>(comp.get()); rb->handle_) return rb->handle_;
    return nullptr;
  }
  static bool IsDynamic(const BodyHandle* b) { return b && !b->kinematic; }

  // World pose of a collider's shape origin.
  static void ShapePose(const ColliderHandle& h, Vector3& pos, Quaternion& rot) {
    Node* n = h.collider->GetNode();
    rot = n->Rotation();
    Vector3 s = n->LossyScale();
    pos = n->Position() + rot * (Vector3::Scale(h.collider->center, s) + h.shapeOffset);
  }
  static btTransform Bt(Vector3 p, Quaternion r) { return btTransform(ToBt(r), ToBt(p)); }

  ShapeKey KeyOf(const ColliderHandle& h) const {
    ShapeKey k;
    const Collider* c = h.collider;
    k.kind = c->Kind();
    k.scale = c->GetNode()->LossyScale();
    switch (k.kind) {
      case ColliderKind::Box: {
        auto* b = static_cast<const BoxCollider*>(c);
        k.p[0] = b->size.x, k.p[1] = b->size.y, k.p[2] = b->size.z;
        break;
      }
      case ColliderKind::Sphere:
        k.p[0] = static_cast<const SphereCollider*>(c)->radius;
        break;
      case ColliderKind::Capsule: {
        auto* cc = static_cast<const CapsuleCollider*>(c);
        k.p[0] = cc->radius, k.p[1] = cc->height, k.p[2] = float(cc->direction);
        break;
      }
      case ColliderKind::Mesh: {
        auto* m = static_cast<const MeshCollider*>(c);
        auto mesh = m->SharedMesh();
        k.mesh = mesh.get();
        k.meshVersion = mesh ? mesh->version : 0;
        k.hull = m->convex || h.owner != nullptr;
        break;
      }
    }
    return k;
  }

  void RetireShape(ColliderHandle& h) {
    if (h.shape) retiredShapes.push_back(std::move(h.shape));
    if (h.triangleArray) retiredArrays.push_back(std::move(h.triangleArray));
  }

  void BuildShape(ColliderHandle& h, const ShapeKey& k) {
    RetireShape(h);
    h.isTriangles = false;
    h.shapeOffset = {};
    h.mesh.reset();
    h.vertices.clear();
    h.triangles.clear();
    Vector3 s = Abs(k.scale);
    const Collider* c = h.collider;
    switch (k.kind) {
      case ColliderKind::Box: {
        Vector3 half = MaxEach(Abs(Vector3::Scale(static_cast<const BoxCollider*>(c)->size, s)) * 0.5f, kMinExtent);
        float margin = std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z}));
        auto& cached = boxCache[{half.x, half.y, half.z, margin}];
        if (!cached) {
          cached = std::make_shared<btBoxShape>(ToBt(half));
          cached->setMargin(margin);
          // Face clipping gives flat contacts several points, so boxes settle without rocking.
          cached->initializePolyhedralFeatures();
        }
        h.shape = cached;
        TrimShapeCache(boxCache);
        break;
      }
      case ColliderKind::Sphere: {
        float r = std::fabs(static_cast<const SphereCollider*>(c)->radius) * std::max({s.x, s.y, s.z});
        h.shape = std::make_unique<btSphereShape>(std::max(r, kMinExtent));
        break;
      }
      case ColliderKind::Capsule: {
        auto* cc = static_cast<const CapsuleCollider*>(c);
        int axis = std::clamp(cc->direction, 0, 2);
        float along = s[axis];
        float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
        float r = std::max(std::fabs(cc->radius) * across, kMinExtent);
        float cyl = std::max(0.0f, std::fabs(cc->height) * along - 2 * r);
        if (axis == 0) h.shape = std::make_unique<btCapsuleShapeX>(r, cyl);
        else if (axis == 1) h.shape = std::make_unique<btCapsuleShape>(r, cyl);
        else h.shape = std::make_unique<btCapsuleShapeZ>(r, cyl);
        break;
      }
      case ColliderKind::Mesh:
        BuildMeshShape(h, k);
        break;
    }
    h.key = k;
    h.keyValid = true;
  }

  void BuildMeshShape(ColliderHandle& h, const ShapeKey& k) {
    auto* mc = static_cast<const MeshCollider*>(h.collider);
    std::shared_ptr<Mesh> mesh = mc->SharedMesh();
    const std::string where = "MeshCollider on " + h.collider->GetNode()->Path();
    if (!mesh) {
      Log::ErrorOnce(where + ": no mesh (set `mesh` or add a MeshRenderer with one); it takes no part in physics");
      return;
    }
    if (mesh->positions.empty() || mesh->indices.size() < 3) {
      Log::ErrorOnce(where + ": mesh \"" + mesh->Name() + "\" has no triangles; it takes no part in physics");
      return;
    }
    h.mesh = mesh;
    const Vector3 scale = k.scale;
    if (k.hull) {
      HullKey key{mesh.get(), mesh->version, scale};
      if (auto it = hullCache.find(key); it != hullCache.end() && it->second.mesh == mesh) {
        h.shapeOffset = it->second.mid;
        h.shape = it->second.shape;
        return;
      }
      Vector3 lo = Vector3::Scale(mesh->positions[0], scale), hi = lo;
      for (const Vector3& p : mesh->positions) {
        Vector3 q = Vector3::Scale(p, scale);
        lo = {std::min(lo.x, q.x), std::min(lo.y, q.y), std::min(lo.z, q.z)};
        hi = {std::max(hi.x, q.x), std::max(hi.y, q.y), std::max(hi.z, q.z)};
      }
      Vector3 mid = (lo + hi) * 0.5f;
      auto hull = std::make_shared<btConvexHullShape>();
      for (const Vector3& p : mesh->positions) hull->addPoint(ToBt(Vector3::Scale(p, scale) - mid), false);
      hull->recalcLocalAabb();
      hull->optimizeConvexHull();
      hull->setMargin(0.005f);
      hull->initializePolyhedralFeatures();
      h.shapeOffset = mid;
      h.shape = hull;
      TrimShapeCache(hullCache);
      hullCache[key] = {mesh, hull, mid};
      return;
    }
    h.vertices.reserve(mesh->positions.size() * 3);
    for (const Vector3& p : mesh->positions) {
      Vector3 q = Vector3::Scale(p, scale);
      h.vertices.insert(h.vertices.end(), {q.x, q.y, q.z});
    }
    size_t triCount = mesh->indices.size() / 3;
    h.triangles.resize(triCount * 3);
    bool bad = false;
    for (size_t i = 0; i < triCount * 3; ++i) {
      uint32_t v = mesh->indices[i];
      if (v >= mesh->positions.size()) {
        v = 0;  // keeps triangle numbering; the triangle collapses to a point
        bad = true;
      }
      h.triangles[i] = static_cast<int>(v);
    }
    if (bad) Log::ErrorOnce(where + ": mesh \"" + mesh->Name() + "\" has indices past its vertices; those triangles are skipped");
    h.triangleArray = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(triCount), h.triangles.data(), 3 * sizeof(int), static_cast<int>(mesh->positions.size()),
        h.vertices.data(), 3 * sizeof(btScalar));
    h.shape = std::make_unique<btBvhTriangleMeshShape>(h.triangleArray.get(), true);
    h.isTriangles = true;
  }

  // Bullet leaves resting bodies asleep when what they rest on goes away or when
  // a plain collider moves into them; such places are noted and woken at the end
  // of the sync.
  void NoteWakeArea(const btCollisionObject& o) {
    if (!o.getCollisionShape() || o.hasContactResponse() == false) return;
    btVector3 lo, hi;
    o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
    const btVector3 pad(0.05f, 0.05f, 0.05f);
    wakeAreas.push_back({lo - pad, hi + pad});
  }

  void WakeAreas() {
    if (wakeAreas.empty()) return;
    for (auto& b : bodies) {
      if (!b->body || b->rb->isKinematic || b->body->getActivationState() != ISLAND_SLEEPING) continue;
      btVector3 lo, hi;
      b->body->getAabb(lo, hi);
      for (auto& [alo, ahi] : wakeAreas)
        if (TestAabbAgainstAabb2(lo, hi, alo, ahi)) {
          b->body->activate(true);
          break;
        }
    }
    wakeAreas.clear();
  }

  void RemoveObject(ColliderHandle& h) {
    if (!h.object) return;
    NoteWakeArea(*h.object);
    world.removeCollisionObject(h.object.get());
    h.object.reset();
    contactsDirty = true;
  }

  void AddObject(ColliderHandle& h) {
    h.object = std::make_unique<btCollisionObject>();
    h.object->setCollisionShape(h.shape.get());
    h.object->setUserPointer(&h);
    h.object->setUserIndex(kUserCollider);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (h.collider->isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    h.object->setCollisionFlags(flags);
    h.object->setFriction(0.6f);
    h.object->setRestitution(0);
    Vector3 p;
    Quaternion r;
    ShapePose(h, p, r);
    h.object->setWorldTransform(Bt(p, r));
    h.placedAsTrigger = h.collider->isTrigger;
    if (h.placedAsTrigger) {
      world.addCollisionObject(h.object.get(), kGroupTrigger, kMaskTrigger);
    } else {
      world.addCollisionObject(h.object.get(), kGroupPlain, kMaskPlain);
      // As Bullet does with its own static bodies: a plain solid collider counts as
      // asleep, so that bodies resting on it are not tested against it every step
      // (a pair is tested while either side is awake). Sync wakes what one moves into.
      h.object->setActivationState(ISLAND_SLEEPING);
    }
    contactsDirty = true;
    NoteWakeArea(*h.object);
  }

  void Detach(ColliderHandle& h) {
    // Versions are counted per node: what was seen through another body means nothing now.
    h.seenValid = false;
    if (h.owner) {
      auto& m = h.owner->members;
      m.erase(std::remove(m.begin(), m.end(), &h), m.end());
      h.owner->dirty = true;
      h.owner = nullptr;
      h.childIndex = -1;
    }
    RemoveObject(h);
  }

  // The body's frame: its node pose moved to the centre of mass.
  static btTransform BodyFrame(const BodyHandle& b) {
    Node* n = b.rb->GetNode();
    Quaternion r = n->Rotation();
    return Bt(n->Position() + r * b.com, r);
  }

  btTransform ChildTransform(const BodyHandle& b, const ColliderHandle& h) const {
    Vector3 p;
    Quaternion r;
    ShapePose(h, p, r);
    Node* n = b.rb->GetNode();
    Quaternion inv = n->Rotation().Inverse();
    return Bt(inv * (p - n->Position()) - b.com, inv * r);
  }

  void ApplySettings(BodyHandle& b) {
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    float mass = rb.mass > 0 ? rb.mass : 1.0f;
    if (rb.mass <= 0) Log::ErrorOnce("Rigidbody on " + rb.GetNode()->Path() + ": mass must be above zero; using 1");
    bool changedMotion = b.kinematic != rb.isKinematic || b.mass != mass;
    if (rb.isKinematic) {
      body.setMassProps(0, btVector3(0, 0, 0));
      body.setCollisionFlags((body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT) &
                             ~btCollisionObject::CF_STATIC_OBJECT);
      if (changedMotion) {
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
      }
      body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
      btVector3 inertia(0, 0, 0);
      if (!b.empty) b.shape->calculateLocalInertia(mass, inertia);
      else inertia = btVector3(1, 1, 1) * (0.1f * mass);
      body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
      body.setMassProps(mass, inertia);
      body.updateInertiaTensor();
      if (b.kinematic || body.getActivationState() == DISABLE_DEACTIVATION) {
        body.forceActivationState(ACTIVE_TAG);
        body.activate(true);
      }
    }
    btVector3 g = (rb.useGravity && !rb.isKinematic) ? ToBt(gravity) : btVector3(0, 0, 0);
    body.setGravity(g);
    auto damping = [this](float perSecond) {
      float k = perSecond * fixedDt;
      if (k <= 0) return 0.0f;
      if (k >= 1) return 1.0f;
      // Bullet scales velocity by (1 - d)^dt per step; we want 1 - drag * dt.
      return 1.0f - std::pow(1.0f - k, 1.0f / fixedDt);
    };
    body.setDamping(damping(rb.drag), damping(rb.angularDrag));
    body.setRollingFriction(rb.rollingFriction);
    body.setSpinningFriction(rb.rollingFriction);
    ApplyDetection(b);
    b.kinematic = rb.isKinematic;
    b.gravity = rb.useGravity;
    b.mass = mass;
    b.drag = rb.drag;
    b.angularDrag = rb.angularDrag;
    b.rollingFriction = rb.rollingFriction;
    b.appliedGravity = gravity;
  }

  bool SettingsChanged(const BodyHandle& b) const {
    const Rigidbody& rb = *b.rb;
    float mass = rb.mass > 0 ? rb.mass : 1.0f;
    return b.kinematic != rb.isKinematic || b.gravity != rb.useGravity || b.mass != mass || b.drag != rb.drag ||
           b.angularDrag != rb.angularDrag || b.rollingFriction != rb.rollingFriction ||
           !(b.appliedGravity == gravity) || b.detection != rb.collisionDetection;
  }

  // Swept tests keep small fast bodies from passing through or sinking deep into
  // what they land on; each costs a convex cast. Bullet runs one only in a step that
  // moves the body further than its motion threshold: a fifth of the body's smallest
  // size by default, so the game's props (a tenth of a metre to a metre, at rest or
  // moving a few metres a second) are swept only while they fall fast, and a body
  // that must never pass a thin surface asks for every step. Bullet ignores a hit
  // unless the step runs deeper into it than the world's allowed swept penetration
  // (4 cm), so a step shorter than that is never swept: the cast could change
  // nothing. Poured beans jostle faster than a fifth of their 1.2 cm, and sweeping
  // each through its neighbours was most of the pour's step.
  void ApplyDetection(BodyHandle& b) {
    btRigidBody& body = *b.body;
    b.detection = b.rb->collisionDetection;
    if (b.detection == CollisionDetection::Discrete || b.empty) {
      body.setCcdMotionThreshold(0);  // off
      return;
    }
    btVector3 lo, hi;
    b.shape->getAabb(btTransform::getIdentity(), lo, hi);
    btVector3 e = hi - lo;
    float smallest = float(std::min({e.x(), e.y(), e.z()}));
    bool always = b.detection == CollisionDetection::Continuous;
    float counted = world.getDispatchInfo().m_allowedCcdPenetration;
    body.setCcdMotionThreshold(std::max(counted, always ? 0.0f : 0.2f * smallest));
    body.setCcdSweptSphereRadius(0.45f * smallest);
  }

  // A body sleeps once every point of it has moved slower than kSleepSpeed for
  // gDeactivationTime. A sliding or falling prop passes through that speed within a
  // few hundredths of a second (friction takes about 6 m/s off it each second);
  // what stays that slow is a body creeping or rocking in a pile, which reads as at
  // rest, and the solver's own jitter in a resting stack of boxes (up to 0.2 m/s and
  // a third of a turn a second at its top) would keep a lower threshold's pile awake.
  // The spin allowed follows from the body's size; bodies under 5 cm (beans) count
  // as 5 cm, so that they may spin no faster than 6 rad/s and still sleep.
  static constexpr float kSleepSpeed = 0.3f;
  static constexpr float kSleepRadiusMin = 0.05f;
  static void ApplySleeping(BodyHandle& b) {
    float radius = kSleepRadiusMin;
    if (!b.empty) {
      btVector3 lo, hi;
      b.shape->getAabb(btTransform::getIdentity(), lo, hi);
      radius = std::max(radius, float((hi - lo).length()) * 0.5f);
    }
    b.body->setSleepingThresholds(kSleepSpeed, kSleepSpeed / radius);
  }

  void RebuildBody(BodyHandle& b) {
    btVector3 lin(0, 0, 0), ang(0, 0, 0);
    bool existed = b.body != nullptr;
    if (existed) {
      lin = b.body->getLinearVelocity();
      ang = b.body->getAngularVelocity();
      world.removeRigidBody(b.body.get());
    } else {
      lin = ToBt(b.rb->velocity_);
      ang = ToBt(b.rb->angularVelocity_);
    }
    if (b.compound) retiredCompounds.push_back(std::move(b.compound));
    b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.members.size()));
    b.children.clear();

    // Centre of mass: the members' centres weighted by the volume of their bounds.
    Node* n = b.rb->GetNode();
    Quaternion inv = n->Rotation().Inverse();
    Vector3 sum;
    float weight = 0;
    for (ColliderHandle* h : b.members) {
      if (!h->shape) continue;
      Vector3 p;
      Quaternion r;
      ShapePose(*h, p, r);
      btVector3 lo, hi;
      h->shape->getAabb(btTransform::getIdentity(), lo, hi);
      btVector3 e = hi - lo;
      float w = std::max(float(e.x() * e.y() * e.z()), 1e-9f);
      sum += (inv * (p - n->Position())) * w;
      weight += w;
    }
    b.com = weight > 0 ? sum / weight : Vector3{};
    for (ColliderHandle* h : b.members) {
      if (!h->shape) {
        h->childIndex = -1;
        continue;
      }
      h->childIndex = static_cast<int>(b.children.size());
      b.compound->addChildShape(ChildTransform(b, *h), h->shape.get());
      b.children.push_back(h);
    }
    b.empty = b.children.empty();
    b.single = b.children.size() == 1 ? b.children[0] : nullptr;
    b.singleId = b.single ? b.single->id : 0;
    btCollisionShape* shape = b.compound.get();
    if (b.empty) {
      if (!b.placeholder) b.placeholder = std::make_unique<btSphereShape>(0.01f);
      shape = b.placeholder.get();
    }
    // A lone shape at the centre of mass is used as it is: Bullet's swept tests
    // (which stop fast bodies at the surface) only work on convex shapes.
    b.direct = b.children.size() == 1 && IsIdentity(b.compound->getChildTransform(0));
    if (b.direct) shape = b.children[0]->shape.get();
    b.shape = shape;

    if (!existed) {
      btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, shape, btVector3(1, 1, 1));
      info.m_friction = 0.6f;
      info.m_restitution = 0;
      b.body = std::make_unique<btRigidBody>(info);
      b.body->setUserPointer(&b);
      b.body->setUserIndex(kUserBody);
      b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
      b.kinematic = !b.rb->isKinematic;  // force a full settings pass
    } else {
      b.body->setCollisionShape(shape);
    }
    btTransform frame = BodyFrame(b);
    b.body->setWorldTransform(frame);
    b.body->setInterpolationWorldTransform(frame);
    b.mass = -1;
    ApplySettings(b);
    ApplySleeping(b);
    if (!b.rb->isKinematic) {
      b.body->setLinearVelocity(lin);
      b.body->setAngularVelocity(ang);
    }
    // A body without colliders falls but touches nothing, and rays pass through it.
    world.addRigidBody(b.body.get(), kGroupBody, b.empty ? 0 : kMaskBody);
    contactsDirty = true;
    if (b.rb->isKinematic) b.body->forceActivationState(DISABLE_DEACTIVATION);
    else b.body->activate(true);
    b.writtenPos = n->Position();
    b.writtenRot = n->Rotation();
    NoteWritten(b);
    b.dirty = false;
  }

  static uint64_t ParentPose(const Node* n) { return n->Parent() ? n->Parent()->PoseVersion() : 0; }
  static void NoteWritten(BodyHandle& b) {
    const Node* n = b.rb->GetNode();
    b.writtenLocal = n->LocalPoseVersion();
    b.writtenParent = ParentPose(n);
    b.writtenValid = true;
  }
  static bool MovedSinceWritten(const BodyHandle& b) {
    const Node* n = b.rb->GetNode();
    return !b.writtenValid || n->LocalPoseVersion() != b.writtenLocal || ParentPose(n) != b.writtenParent;
  }

  void Sync() {
    fixedDt = engine.GetTime().fixedDeltaTime > 0 ? engine.GetTime().fixedDeltaTime : 0.02f;
    // 1. Placement: which body each collider moves with.
    uint64_t structure = Node::StructureVersion();
    bool placement = placementDirty || structure != placementStructure;
    if (!placement)
      for (auto& hp : colliders)
        if (hp->seenTrigger != hp->collider->isTrigger) {
          placement = true;
          break;
        }
    placementStructure = structure;
    placementDirty = false;
    for (auto& hp : colliders) {
      if (!placement) break;
      ColliderHandle& h = *hp;
      h.seenTrigger = h.collider->isTrigger;
      h.seenValid = false;  // the nodes between it and its body may have changed
      BodyHandle* owner = OwnerOf(h.collider);
      if (owner != h.owner || (!owner && h.object && h.placedAsTrigger != h.collider->isTrigger)) {
        Detach(h);
        if (owner) {
          owner->members.push_back(&h);
          owner->dirty = true;
          h.owner = owner;
        }
        h.keyValid = false;  // a mesh may switch between hull and triangles
      }
    }
    // 2. Shapes and the poses of plain colliders.
    for (auto& hp : colliders) {
      ColliderHandle& h = *hp;
      ShapeKey k = KeyOf(h);
      if (!h.keyValid || !(k == h.key)) {
        BuildShape(h, k);
        if (h.owner) h.owner->dirty = true;
        else RemoveObject(h);
      }
      if (h.owner) {
        if (!h.owner->dirty && h.childIndex >= 0) {
          // Local versions only grow, so their sum along the way changes with any of them.
          uint64_t path = 0;
          for (Node* n = h.collider->GetNode(), *top = h.owner->rb->GetNode(); n && n != top; n = n->Parent())
            path += n->LocalPoseVersion();
          if (h.seenValid && path == h.seenPath && h.collider->center == h.seenCenter) continue;
          btTransform t = ChildTransform(*h.owner, h);
          if (h.owner->direct) {
            if (!IsIdentity(t)) h.owner->dirty = true;
          } else if (!SameTransform(t, h.owner->compound->getChildTransform(h.childIndex))) {
            h.owner->compound->updateChildTransform(h.childIndex, t, true);
          }
          h.seenPath = path;
          h.seenValid = true;
          h.seenCenter = h.collider->center;
        }
        continue;
      }
      if (!h.shape) continue;
      uint64_t nv = h.collider->GetNode()->PoseVersion();
      if (!h.object) {
        AddObject(h);
        h.seenNodeVersion = nv;
        h.seenValid = true;
        h.seenCenter = h.collider->center;
        continue;
      }
      if (h.seenValid && nv == h.seenNodeVersion && h.collider->center == h.seenCenter) continue;
      h.seenNodeVersion = nv;
      h.seenValid = true;
      h.seenCenter = h.collider->center;
      Vector3 p;
      Quaternion r;
      ShapePose(h, p, r);
      btTransform t = Bt(p, r);
      if (!SameTransform(t, h.object->getWorldTransform())) {
        NoteWakeArea(*h.object);
        h.object->setWorldTransform(t);
        world.updateSingleAabb(h.object.get());
        NoteWakeArea(*h.object);
      }
    }
    // 3. Bodies: structure, settings, poses.
    for (auto& bp : bodies) {
      BodyHandle& b = *bp;
      if (b.dirty) {
        RebuildBody(b);
        continue;
      }
      if (SettingsChanged(b)) ApplySettings(b);
      Node* n = b.rb->GetNode();
      if (!MovedSinceWritten(b)) continue;
      NoteWritten(b);
      Vector3 pos = n->Position();
      Quaternion rot = n->Rotation();
      if (b.rb->isKinematic) {
        btTransform t = BodyFrame(b);
        if (!SameTransform(t, b.body->getWorldTransform())) {
          b.body->setWorldTransform(t);
          world.updateSingleAabb(b.body.get());
        }
      } else if (Vector3::Distance(pos, b.writtenPos) > 1e-5f || Quaternion::Angle(rot, b.writtenRot) > 1e-3f) {
        // Moved from code: teleport, keeping the velocity.
        btTransform t = BodyFrame(b);
        b.body->setWorldTransform(t);
        b.body->setInterpolationWorldTransform(t);
        b.body->activate(true);
        world.updateSingleAabb(b.body.get());
      }
      b.writtenPos = pos;
      b.writtenRot = rot;
    }
    WakeAreas();
    retiredShapes.clear();
    retiredArrays.clear();
    retiredCompounds.clear();
  }

  void ApplyForces(float dt) {
    for (auto& bp : bodies) {
      BodyHandle& b = *bp;
      auto pending = std::move(b.rb->pending_);
      b.rb->pending_.clear();
      if (!b.body || b.rb->isKinematic || pending.empty()) continue;
      btRigidBody& body = *b.body;
      float m = b.mass;
      btVector3 comWorld = body.getCenterOfMassPosition();
      for (const auto& f : pending) {
        if (!f.explosion) {
          Vector3 dv;
          switch (f.mode) {
            case ForceMode::Force: dv = f.force * (dt / m); break;
            case ForceMode::Impulse: dv = f.force / m; break;
            case ForceMode::VelocityChange: dv = f.force; break;
            case ForceMode::Acceleration: dv = f.force * dt; break;
          }
          body.setLinearVelocity(body.getLinearVelocity() + ToBt(dv));
          body.activate(true);
          continue;
        }
        btVector3 lo, hi;
        body.getAabb(lo, hi);
        Vector3 c = f.position;
        Vector3 nearest{std::clamp(c.x, float(lo.x()), float(hi.x())), std::clamp(c.y, float(lo.y()), float(hi.y())),
                        std::clamp(c.z, float(lo.z()), float(hi.z()))};
        float dist = Vector3::Distance(nearest, c);
        if (f.radius > 0 && dist > f.radius) continue;
        float falloff = f.radius > 0 ? 1 - dist / f.radius : 1;
        Vector3 from = c - Vector3{0, f.upwardsModifier, 0};
        Vector3 dir = FromBt(comWorld) - from;
        dir = dir.SqrMagnitude() > 1e-12f ? dir.Normalized() : Vector3::Up();
        Vector3 push = dir * (f.force.x * falloff);  // an explosion keeps its strength in x
        Vector3 impulse;
        switch (f.mode) {
          case ForceMode::Force: impulse = push * dt; break;
          case ForceMode::Impulse: impulse = push; break;
          case ForceMode::VelocityChange: impulse = push * m; break;
          case ForceMode::Acceleration: impulse = push * (dt * m); break;
        }
        body.applyImpulse(ToBt(impulse), ToBt(nearest) - comWorld);
        body.activate(true);
      }
    }
  }

  void WriteBack() {
    // Parents first, so that a child body is placed under its parent's new pose. The
    // order changes only with the hierarchy or the bodies registered.
    std::vector<std::pair<int, BodyHandle*>>& order = writeOrder;
    uint64_t structure = Node::StructureVersion();
    if (writeOrderDirty || structure != writeOrderStructure) {
      order.clear();
      for (auto& bp : bodies) {
        int depth = 0;
        for (Node* n = bp->rb->GetNode()->Parent(); n; n = n->Parent()) ++depth;
        order.push_back({depth, bp.get()});
      }
      std::stable_sort(order.begin(), order.end(), [](auto& x, auto& y) { return x.first < y.first; });
      writeOrderStructure = structure;
      writeOrderDirty = false;
    }
    for (auto& [depth, bp] : order) {
      BodyHandle& b = *bp;
      if (!b.body || b.rb->isKinematic || !b.body->isActive()) continue;
      const btTransform& t = b.body->getWorldTransform();
      Quaternion rot = FromBt(t.getRotation()).Normalized();
      Vector3 pos = FromBt(t.getOrigin()) - rot * b.com;
      Node* n = b.rb->GetNode();
      n->SetPosition(pos);
      n->SetRotation(rot);
      b.writtenPos = pos;
      b.writtenRot = rot;
      NoteWritten(b);
    }
  }

  static ColliderHandle* Resolve(const btCollisionObject* obj, int childIndex) {
    if (!obj) return nullptr;
    if (obj->getUserIndex() == kUserCollider) return static_cast<ColliderHandle*>(obj->getUserPointer());
    if (obj->getUserIndex() == kUserBody) {
      auto* b = static_cast<BodyHandle*>(obj->getUserPointer());
      if (b->children.empty()) return nullptr;
      if (childIndex < 0 || childIndex >= int(b->children.size())) childIndex = 0;
      return b->children[childIndex];
    }
    return nullptr;
  }

  static bool SameBody(const ColliderHandle& a, const ColliderHandle& b) {
    Rigidbody* ra = a.owner ? a.owner->rb : a.collider->AttachedRigidbody();
    Rigidbody* rb = b.owner ? b.owner->rb : b.collider->AttachedRigidbody();
    return ra && ra == rb;
  }

  // Velocity going into the step, before contacts changed it.
  static Vector3 VelocityOf(const ColliderHandle* h) { return h->owner ? h->owner->velocityBefore : Vector3{}; }

  void RememberVelocities() {
    for (auto& b : bodies) {
      b->velocityBefore = b->body ? FromBt(b->body->getLinearVelocity()) : Vector3{};
      b->activeBefore = !b->body || b->body->isActive();
    }
  }

  bool WasTouching(const PairKey& key) const { return touching.Contains(key); }

  // An object that cannot have changed a contact during the step: a plain solid
  // collider (Sync wakes what one moves into), or a body asleep before and after it.
  static bool StillObject(const btCollisionObject* o) {
    if (!o) return false;
    if (o->getUserIndex() == kUserCollider) return !static_cast<const ColliderHandle*>(o->getUserPointer())->placedAsTrigger;
    if (o->getUserIndex() == kUserBody)
      return !static_cast<const BodyHandle*>(o->getUserPointer())->activeBefore && !o->isActive();
    return false;
  }
  static bool StillHandle(const ColliderHandle* h) {
    return StillObject(h->owner ? static_cast<const btCollisionObject*>(h->owner->body.get()) : h->object.get());
  }

  // What the contact pass reads of one side of a manifold, where Sync left it: a
  // body of one shape answers from its own handle (its member is never a trigger).
  struct Side {
    ColliderHandle* h = nullptr;
    BodyHandle* owner = nullptr;
    uint64_t id = 0;
    bool trigger = false, several = false;
  };
  static Side SideOf(const btCollisionObject* o, int childIndex) {
    Side s;
    if (!o) return s;
    if (o->getUserIndex() == kUserBody) {
      auto* b = static_cast<BodyHandle*>(o->getUserPointer());
      if (b->single) {
        s.h = b->single;
        s.owner = b;
        s.id = b->singleId;
        return s;
      }
      s.several = b->children.size() > 1;
    }
    s.h = Resolve(o, childIndex);
    if (s.h) {
      s.owner = s.h->owner;
      s.id = s.h->id;
      s.trigger = s.h->seenTrigger;
    }
    return s;
  }

  std::vector<PendingContact> GatherContacts() {
    std::unordered_map<PairKey, size_t, PairHash> found;  // key -> index in out
    std::vector<PendingContact> out;
    nowTouching.Clear();
    // Most of a room rests: the pairs of two still sides stay as they were, and their
    // manifolds are not read. After objects came or went every manifold is read.
    bool keepStill = !contactsDirty;
    contactsDirty = false;
    if (keepStill)
      touching.ForEach([this](const PairKey& k) {
        if (StillHandle(k.ha) && StillHandle(k.hb)) nowTouching.Insert(k);
      });
    int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
      btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      int n = m->getNumContacts();
      if (n == 0) continue;
      if (keepStill && StillObject(m->getBody0()) && StillObject(m->getBody1())) continue;
      // Points of one manifold name different colliders only on a body of several shapes.
      Side sa = SideOf(m->getBody0(), 0), sb = SideOf(m->getBody1(), 0);
      bool perPoint = sa.several || sb.several;
      ColliderHandle* ha = nullptr;
      ColliderHandle* hb = nullptr;
      PairKey key{};
      bool trigger = false, was = false, skip = false;
      for (int j = 0; j < n; ++j) {
        const btManifoldPoint& pt = m->getContactPoint(j);
        if (j == 0 || perPoint) {
          if (perPoint) {
            sa = SideOf(m->getBody0(), pt.m_index0);
            sb = SideOf(m->getBody1(), pt.m_index1);
          }
          ha = sa.h;
          hb = sb.h;
          skip = !ha || !hb || ha == hb;
          if (!skip) {
            trigger = sa.trigger || sb.trigger;
            // Solid contacts matter only when something is simulated.
            if (!trigger && !IsDynamic(sa.owner) && !IsDynamic(sb.owner)) skip = true;
            else if (sa.owner && sa.owner == sb.owner) skip = true;
            // A trigger does not report the body it rides on.
            else if (trigger && SameBody(*ha, *hb)) skip = true;
          }
          if (!skip) {
            key = sa.id < sb.id ? PairKey{sa.id, sb.id, ha, hb} : PairKey{sb.id, sa.id, hb, ha};
            was = WasTouching(key);
          }
        }
        if (skip) continue;
        if (was && !perPoint) {
          // Still in touch while Bullet keeps any point for the pair.
          nowTouching.Insert(key);
          break;
        }
        // The solver also acts on points still a little apart when they would close
        // within the step; that is the moment of contact.
        if (!was && pt.getDistance() > kTouchDistance && pt.m_appliedImpulse <= 0) continue;
        nowTouching.Insert(key);
        if (was) continue;
        auto it = found.find(key);
        if (it == found.end()) {
          PendingContact c;
          c.trigger = trigger;
          c.a = ha->collider;
          c.b = hb->collider;
          c.velocityA = VelocityOf(ha);
          c.velocityB = VelocityOf(hb);
          it = found.emplace(key, out.size()).first;
          out.push_back(std::move(c));
        }
        PendingContact& c = out[it->second];
        ContactPoint cp;
        cp.point = (FromBt(pt.getPositionWorldOnA()) + FromBt(pt.getPositionWorldOnB())) * 0.5f;
        cp.normal = FromBt(pt.m_normalWorldOnB);
        cp.separation = float(pt.getDistance());
        // Keep the pair's order (a, b) as first seen.
        if (c.a.Get() != ha->collider) cp.normal = -cp.normal;
        c.points.push_back(cp);
      }
    }
    std::swap(touching, nowTouching);
    return out;
  }

  static void Tell(Node* node, Node* also, const std::function<void(Component*)>& fn) {
    std::vector<Component*> comps;
    for (Node* n : {node, also})
      if (n)
        for (auto& c : n->Components()) comps.push_back(c.get());
    std::vector<std::weak_ptr<Object::Life>> lives;
    for (auto* c : comps) lives.push_back(c->LifeToken());
    for (size_t i = 0; i < comps.size(); ++i)
      if (!lives[i].expired()) fn(comps[i]);
  }

  static Node* BodyNodeBesides(Collider* c) {
    Rigidbody* rb = c->AttachedRigidbody();
    Node* n = rb ? rb->GetNode() : nullptr;
    return n == c->GetNode() ? nullptr : n;
  }

  void Dispatch(std::vector<PendingContact>& contacts) {
    for (PendingContact& e : contacts) {
      Collider* a = e.a.Get();
      Collider* b = e.b.Get();
      // A callback earlier in the list may have switched one of them off.
      if (!a || !b || !a->IsActiveAndEnabled() || !b->IsActiveAndEnabled()) continue;
      if (e.trigger) {
        Tell(a->GetNode(), BodyNodeBesides(a), [b](Component* c) { c->SendTriggerEnter(b); });
        if (!b->IsActiveAndEnabled()) continue;
        Tell(b->GetNode(), BodyNodeBesides(b), [a](Component* c) { c->SendTriggerEnter(a); });
        continue;
      }
      Collision toA;
      toA.collider = b;
      toA.node = b->GetNode();
      toA.rigidbody = b->AttachedRigidbody();
      toA.relativeVelocity = e.velocityB - e.velocityA;
      toA.contacts = e.points;
      Collision toB;
      toB.collider = a;
      toB.node = a->GetNode();
      toB.rigidbody = a->AttachedRigidbody();
      toB.relativeVelocity = e.velocityA - e.velocityB;
      toB.contacts = e.points;
      for (auto& p : toB.contacts) p.normal = -p.normal;
      Tell(a->GetNode(), BodyNodeBesides(a), [&toA](Component* c) { c->SendCollisionEnter(toA); });
      Tell(b->GetNode(), BodyNodeBesides(b), [&toB](Component* c) { c->SendCollisionEnter(toB); });
    }
  }

  void DropPairsOf(const Collider* c) {
    // Ids are unique for the run, so stale pairs could only block; drop them anyway.
    uint64_t id = c->InstanceId();
    touching.EraseIf([id](const PairKey& k) { return k.a == id || k.b == id; });
  }
};

// ------------------------------------------------------------------ ray casts

namespace {
struct NearestRay final : btCollisionWorld::RayResultCallback {
  NearestRay(const PhysicsWorld::Impl& w, uint32_t mask, QueryTriggers t) : impl(w), layerMask(mask), triggers(t) {
    m_collisionFilterGroup = kGroupQuery;
    m_collisionFilterMask = kGroupPlain | kGroupBody | kGroupTrigger;
  }
  bool Accept(const ColliderHandle* h) const {
    if (!h) return false;
    const Collider* c = h->collider;
    if (triggers == QueryTriggers::Ignore && c->isTrigger) return false;
    int layer = c->GetNode()->Layer();
    return layer >= 0 && layer < 32 && ((layerMask >> layer) & 1u) != 0;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!RayResultCallback::needsCollision(proxy)) return false;
    auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (obj->getUserIndex() == kUserCollider) return Accept(static_cast<const ColliderHandle*>(obj->getUserPointer()));
    return true;  // a body's colliders are checked one by one as they are hit
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    const btCollisionObject* obj = r.m_collisionObject;
    int child = -1, triangle = -1;
    if (obj->getUserIndex() == kUserBody) child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
    ColliderHandle* h = impl.Resolve(obj, child);
    if (!Accept(h) || r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    if (obj->getUserIndex() == kUserCollider && h->isTriangles && r.m_localShapeInfo)
      triangle = r.m_localShapeInfo->m_triangleIndex;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = obj;
    best = h;
    bestTriangle = triangle;
    normal = normalInWorldSpace ? r.m_hitNormalLocal : obj->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return m_closestHitFraction;
  }
  const PhysicsWorld::Impl& impl;
  uint32_t layerMask;
  QueryTriggers triggers;
  ColliderHandle* best = nullptr;
  int bestTriangle = -1;
  btVector3 normal{0, 1, 0};
};

// Texture coordinate of a hit on a mesh collider.
void MeshHitDetails(const ColliderHandle& h, int triangle, const Ray& ray, float maxDistance, RaycastHit& hit) {
  const auto* mc = static_cast<const MeshCollider*>(h.collider);
  std::shared_ptr<Mesh> mesh = h.mesh ? h.mesh : mc->SharedMesh();
  if (!mesh) return;
  if (h.isTriangles && triangle >= 0 && size_t(triangle) * 3 + 2 < h.triangles.size()) {
    Vector3 p;
    Quaternion r;
    PhysicsWorld::Impl::ShapePose(h, p, r);
    auto corner = [&](int k) {
      size_t v = size_t(h.triangles[size_t(triangle) * 3 + k]) * 3;
      return p + r * Vector3{h.vertices[v], h.vertices[v + 1], h.vertices[v + 2]};
    };
    hit.triangleIndex = triangle;
    hit.barycentric = Barycentric(hit.point, corner(0), corner(1), corner(2));
    hit.textureCoord = TriangleTextureCoord(*mesh, triangle, hit.barycentric);
    hit.hasTextureCoord = !mesh->uvs.empty();
    return;
  }
  // A hull: find the mesh triangle the ray crosses.
  Node* n = h.collider->GetNode();
  Quaternion r = n->Rotation();
  Vector3 s = n->LossyScale();
  Matrix4 toWorld = Matrix4::TRS(n->Position() + r * Vector3::Scale(h.collider->center, s), r, s);
  MeshRayHit mh;
  if (!RaycastMesh(*mesh, toWorld, ray, maxDistance, mh)) return;
  hit.triangleIndex = mh.triangleIndex;
  hit.barycentric = mh.barycentric;
  hit.textureCoord = mh.textureCoord;
  hit.hasTextureCoord = !mesh->uvs.empty();
}
}  // namespace

// ------------------------------------------------------------------ PhysicsWorld

PhysicsWorld::PhysicsWorld(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {
  if (!engine.GetPointerPicker()) engine.SetPointerPicker(&impl_->picker);
}

PhysicsWorld::~PhysicsWorld() {
  if (impl_->engine.GetPointerPicker() == &impl_->picker) impl_->engine.SetPointerPicker(nullptr);
  for (auto& c : impl_->colliders) c->collider->handle_ = nullptr;
  for (auto& b : impl_->bodies) b->rb->handle_ = nullptr;
}

PhysicsWorld& PhysicsWorld::Get() {
  Engine& e = Engine::Current();
  if (auto* w = e.GetService<PhysicsWorld>()) return *w;
  return *e.AddService(std::make_unique<PhysicsWorld>(e));
}

PhysicsWorld* PhysicsWorld::Find() {
  Engine* e = Engine::TryCurrent();
  return e ? e->GetService<PhysicsWorld>() : nullptr;
}

Vector3 PhysicsWorld::Gravity() const { return impl_->gravity; }
void PhysicsWorld::SetGravity(Vector3 g) {
  impl_->gravity = g;
  impl_->world.setGravity(ToBt(g));
  for (auto& b : impl_->bodies)
    if (b->body && !b->rb->isKinematic) b->body->activate(true);
}

void PhysicsWorld::Add(Collider* c) {
  if (c->handle_) return;
  auto h = std::make_unique<ColliderHandle>();
  h->collider = c;
  h->id = c->InstanceId();
  h->index = impl_->colliders.size();
  impl_->placementDirty = true;
  c->handle_ = h.get();
  impl_->colliders.push_back(std::move(h));
}

void PhysicsWorld::Remove(Collider* c) {
  ColliderHandle* h = c->handle_;
  if (!h) return;
  impl_->placementDirty = true;
  impl_->Detach(*h);
  impl_->RetireShape(*h);
  impl_->DropPairsOf(c);
  size_t i = h->index;
  auto& list = impl_->colliders;
  std::swap(list[i], list.back());
  list[i]->index = i;
  list.pop_back();
  c->handle_ = nullptr;
}

void PhysicsWorld::Add(Rigidbody* b) {
  if (b->handle_) return;
  auto h = std::make_unique<BodyHandle>();
  h->rb = b;
  h->index = impl_->bodies.size();
  impl_->placementDirty = true;
  impl_->writeOrderDirty = true;
  b->handle_ = h.get();
  impl_->bodies.push_back(std::move(h));
}

void PhysicsWorld::Remove(Rigidbody* b) {
  BodyHandle* h = b->handle_;
  if (!h) return;
  impl_->placementDirty = true;
  impl_->writeOrderDirty = true;
  if (h->body) {
    b->velocity_ = FromBt(h->body->getLinearVelocity());
    b->angularVelocity_ = FromBt(h->body->getAngularVelocity());
    impl_->NoteWakeArea(*h->body);
    impl_->world.removeRigidBody(h->body.get());
    impl_->contactsDirty = true;
  }
  for (ColliderHandle* m : h->members) {
    m->seenValid = false;
    m->owner = nullptr;
    m->childIndex = -1;
    m->keyValid = false;
  }
  if (h->compound) impl_->retiredCompounds.push_back(std::move(h->compound));
  size_t i = h->index;
  auto& list = impl_->bodies;
  std::swap(list[i], list.back());
  list[i]->index = i;
  list.pop_back();
  b->handle_ = nullptr;
}

Vector3 PhysicsWorld::BodyVelocity(const Rigidbody& b) const {
  if (b.handle_ && b.handle_->body) return FromBt(b.handle_->body->getLinearVelocity());
  return b.velocity_;
}

void PhysicsWorld::SetBodyVelocity(Rigidbody& b, Vector3 v) {
  if (b.handle_ && b.handle_->body && !b.handle_->dirty) {
    if (b.isKinematic) return;
    b.handle_->body->setLinearVelocity(ToBt(v));
    // Stopping a body never wakes it nor restarts its count towards sleep: a pile of
    // beans, each stopped dead on every new contact, would otherwise never rest.
    if (!(v == Vector3::Zero())) b.handle_->body->activate(true);
    return;
  }
  b.velocity_ = v;
  if (b.handle_ && b.handle_->body) b.handle_->body->setLinearVelocity(ToBt(v));
}

Vector3 PhysicsWorld::BodyAngularVelocity(const Rigidbody& b) const {
  if (b.handle_ && b.handle_->body) return FromBt(b.handle_->body->getAngularVelocity());
  return b.angularVelocity_;
}

void PhysicsWorld::SetBodyAngularVelocity(Rigidbody& b, Vector3 w) {
  b.angularVelocity_ = w;
  if (b.handle_ && b.handle_->body && !b.isKinematic) {
    b.handle_->body->setAngularVelocity(ToBt(w));
    b.handle_->body->activate(true);
  }
}

bool PhysicsWorld::BodySleeping(const Rigidbody& b) const {
  return b.handle_ && b.handle_->body && b.handle_->body->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::WakeBody(Rigidbody& b) {
  if (b.handle_ && b.handle_->body && !b.isKinematic) b.handle_->body->activate(true);
}

void PhysicsWorld::SyncTransforms() { impl_->Sync(); }

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                           QueryTriggers triggers) {
  if (!(maxDistance > 0) || ray.direction.SqrMagnitude() < 1e-12f) return false;
  impl_->Sync();
  float length = std::min(maxDistance, kLongestRay);
  btVector3 from = ToBt(ray.origin), to = ToBt(ray.origin + ray.direction * length);
  NearestRay cb(*impl_, layerMask, triggers);
  impl_->world.rayTest(from, to, cb);
  if (!cb.best) return false;
  hit = RaycastHit{};
  hit.collider = cb.best->collider;
  hit.node = hit.collider->GetNode();
  hit.rigidbody = cb.best->owner ? cb.best->owner->rb : hit.collider->AttachedRigidbody();
  hit.distance = float(cb.m_closestHitFraction) * length;
  hit.point = ray.GetPoint(hit.distance);
  Vector3 n = FromBt(cb.normal).Normalized();
  hit.normal = Vector3::Dot(n, ray.direction) > 0 ? -n : n;
  if (hit.collider->Kind() == ColliderKind::Mesh) MeshHitDetails(*cb.best, cb.bestTriangle, ray, length, hit);
  return true;
}

void PhysicsWorld::OnSceneActivated(Scene&) { impl_->Sync(); }

void PhysicsWorld::FixedStep(float dt) {
  impl_->Sync();
  impl_->ApplyForces(dt);
  impl_->RememberVelocities();
  impl_->world.stepSimulation(dt, 0);
  impl_->WriteBack();
  auto contacts = impl_->GatherContacts();
  impl_->Dispatch(contacts);
}

}  // namespace hf
