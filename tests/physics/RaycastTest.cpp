/*
 * Casts rays at boxes, balls, capsules and meshes and compares what comes back: node, collider,
 * distance, normal and texture coordinate. The tests build their scenes through the PhysicsScene
 * helpers, often boil a result down to a node name with Hit, then change something and cast again.
 * Many run no physics step between the change and the ray, so they also hold queries to the
 * scene's present state. Expected numbers follow from the shapes' sizes: a unit box has its faces
 * half a unit from its centre.
 */
#include <gtest/gtest.h>

#include "physics/PhysicsScene.h"
#include "support/Recorder.h"

using namespace hf;
using hftest::PhysicsScene;

namespace {

class RaycastTest : public PhysicsScene {
 protected:
  // Three boxes in a row along +Z: Near (layer 0) at 2, Mid (layer 9) at 5, Far (layer 13) at 8.
  void Row() {
    // With unit boxes the front faces lie at z = 1.5, 4.5 and 7.5. Seen from a ray starting at z =
    // -1 that is 2.5, 5.5 and 8.5 away, the figures behind the distance limits used with this row.
    Box("Near", {0, 0, 2})->SetLayer(0);
    Box("Mid", {0, 0, 5})->SetLayer(9);
    Box("Far", {0, 0, 8})->SetLayer(13);
  }
  // Reduces a query to the name of the node hit, or "-" for a miss, so that one string comparison
  // covers both outcomes. No test node may therefore be called "-".
  std::string Hit(const Ray& ray, float maxDistance = Physics::Infinity, uint32_t mask = Physics::AllLayers,
                  QueryTriggers t = QueryTriggers::Collide) {
    RaycastHit hit;
    return Physics::Raycast(ray, hit, maxDistance, mask, t) ? hit.node->Name() : "-";
  }
};

TEST_F(RaycastTest, NearestHitGivesNodeColliderPointNormalAndDistance) {
  Row();
  RaycastHit hit;
  // The ray runs 0.2 above the box's centre, so the point's y shows where the ray crossed the face
  // and not where the node stands.
  ASSERT_TRUE(Physics::Raycast(Vector3{0, 0.2f, -1}, Vector3::Forward(), hit));
  EXPECT_EQ(hit.node->Name(), "Near");
  EXPECT_EQ(hit.collider, hit.node->GetComponent<BoxCollider>());
  // Null because Row gives its boxes colliders but no Rigidbody.
  EXPECT_EQ(hit.rigidbody, nullptr);
  EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);  // front face of the box at z = 1.5
  EXPECT_NEAR(hit.point.z, 1.5f, 1e-3f);
  EXPECT_NEAR(hit.point.y, 0.2f, 1e-4f);
  // The normal points out of the struck face, back towards the ray's start.
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
  EXPECT_FALSE(hit.hasTextureCoord);
}

struct MaskCase {
  const char* what;
  float maxDistance;
  // One bit per layer: 1u << 9 is 512 and lets only layer 9 through.
  uint32_t mask;
  const char* expected;
};

TEST_F(RaycastTest, LayerMaskAndMaxDistanceChooseWhatCounts) {
  Row();
  // Limits count from z = -1: 2.4 and 2.6 lie either side of the 2.5 to Near's face, and 5 falls
  // short of the 8.5 to Far. A box outside the mask does not block the ray, so with only bit 13
  // set it passes Near and Mid and reaches Far.
  const MaskCase cases[] = {
      {"every layer", Physics::Infinity, Physics::AllLayers, "Near"},
      {"drop slots only (mask 512)", Physics::Infinity, 1u << 9, "Mid"},
      {"item boxes only (mask 8192)", 1000, 1u << 13, "Far"},
      {"two layers, the nearer wins", Physics::Infinity, (1u << 9) | (1u << 13), "Mid"},
      {"no layer", Physics::Infinity, 0, "-"},
      {"short of the first face", 2.4f, Physics::AllLayers, "-"},
      {"just reaching the first face", 2.6f, Physics::AllLayers, "Near"},
      {"far layer out of reach", 5, 1u << 13, "-"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Hit(Ray({0, 0, -1}, {0, 0, 1}), c.maxDistance, c.mask), c.expected) << c.what;
}

TEST_F(RaycastTest, DisabledCollidersAndInactiveNodesAreNeverHit) {
  Row();
  Ray ray({0, 0, -1}, {0, 0, 1});
  Node* nearNode = engine.FindNode("Near");
  // Two separate ways of leaving the queries are tried: here the collider is switched off while
  // its node stays active, and for Mid the whole node goes.
  nearNode->GetComponent<BoxCollider>()->SetEnabled(false);
  EXPECT_EQ(Hit(ray), "Mid");
  engine.FindNode("Mid")->SetActive(false);
  EXPECT_EQ(Hit(ray), "Far");
  // Switching back on makes them count again at once.
  nearNode->GetComponent<BoxCollider>()->SetEnabled(true);
  EXPECT_EQ(Hit(ray), "Near");
}

TEST_F(RaycastTest, TriggersAreHitUnlessTheQueryIgnoresThem) {
  Box("Zone", {0, 0, 2})->GetComponent<BoxCollider>()->isTrigger = true;
  Box("Wall", {0, 0, 5});
  Ray ray({0, 0, -1}, {0, 0, 1});
  EXPECT_EQ(Hit(ray), "Zone");
  // Ignoring a trigger must let the ray carry on to the wall behind it, not end the query as a
  // miss.
  EXPECT_EQ(Hit(ray, Physics::Infinity, Physics::AllLayers, QueryTriggers::Ignore), "Wall");
}

TEST_F(RaycastTest, QueriesSeeNodesWhereTheyAreNowWithoutWaitingForAStep) {
  Node* box = Box("Box", {0, 0, 2});
  Ray ray({0, 0, -1}, {0, 0, 1});
  EXPECT_EQ(Hit(ray), "Box");
  box->SetPosition({3, 0, 2});
  // The old place must be empty at once too; a collider left behind there would still answer this
  // ray.
  EXPECT_EQ(Hit(ray), "-");
  EXPECT_EQ(Hit(Ray({3, 0, -1}, {0, 0, 1})), "Box");
}

struct ScaleCase {
  const char* what;
  Vector3 parentScale, ownScale;
  float probeX;  // a ray along +Z at this x
  bool hits;
};

TEST_F(RaycastTest, ShapesTakeTheNodesWorldScale) {
  const ScaleCase cases[] = {
      {"unscaled, inside", {1, 1, 1}, {1, 1, 1}, 0.45f, true},
      {"unscaled, outside", {1, 1, 1}, {1, 1, 1}, 0.55f, false},
      {"own x scale 3", {1, 1, 1}, {3, 1, 1}, 1.45f, true},
      {"parent x scale 3", {3, 1, 1}, {1, 1, 1}, 1.45f, true},
      {"parent and own scale multiply", {2, 1, 1}, {2, 1, 1}, 1.95f, true},
      {"y scale does not widen x", {1, 1, 1}, {1, 4, 1}, 0.55f, false},
  };
  for (const auto& c : cases) {
    Node* parent = engine.CreateNode("Parent");
    parent->SetLocalScale(c.parentScale);
    Node* box = Box("Box", {0, 0, 3}, {1, 1, 1}, parent);
    box->SetLocalScale(c.ownScale);
    EXPECT_EQ(Hit(Ray({c.probeX, 0, -1}, {0, 0, 1})) == "Box", c.hits) << c.what;
    // Every case puts its box in the same place, so the old one is made inactive before it is
    // destroyed and cannot answer the next case's ray.
    parent->SetActive(false);
    engine.Destroy(parent);
  }
}

// A body's shape is worked out again only when its size or scale may have changed;
// its node moves at every step, so each place a change can come from must still be
// seen while it moves. A unit box sits on a child of a body under a holder, all at 1.
struct BodyShapeChange {
  const char* name;
  // A plain function pointer, so the lambdas in the list below must capture nothing; each uses the
  // one node it needs of the three.
  void (*change)(Node* holder, Node* body, Node* shape);
};
// GoogleTest finds this overload through the argument's namespace and prints the name in its
// messages instead of the struct's raw bytes.
void PrintTo(const BodyShapeChange& c, std::ostream* os) { *os << c.name; }
class BodyShapeChangeTest : public RaycastTest, public ::testing::WithParamInterface<BodyShapeChange> {};

TEST_P(BodyShapeChangeTest, TheMovingBodysShapeFollowsIt) {
  Node* holder = engine.CreateNode("Holder");
  holder->SetPosition({0, 0, 5});
  Node* body = engine.CreateNode("Body", holder);
  // Everything sits at x = 0, so doubling the holder, the body or the box moves the box's edge
  // from x = 0.5 to 1.0 without shifting its middle.
  Node* shape = Box("Shape", {0, 0, 5}, {1, 1, 1}, body);
  Rigidbody* rb = Body(body);
  rb->useGravity = false;
  // The drift runs along the rays: three steps of 0.02 s at 0.01 a second make 0.0006 units. That
  // moves the node at each step yet cannot change whether a ray at x = 0.9 hits. Gravity is off so
  // that the body does not fall out of the ray's way.
  rb->SetVelocity({0, 0, 0.01f});
  Steps(3);
  const Ray beside({0.9f, 0, -1}, {0, 0, 1});  // misses the unit box, hits it doubled
  ASSERT_EQ(Hit(beside), "-");
  // The first check after this comes before any step, the second after three more, so the new size
  // must show at once and also survive the body's further motion.
  GetParam().change(holder, body, shape);
  EXPECT_EQ(Hit(beside), "Shape");
  Steps(3);
  EXPECT_EQ(Hit(beside), "Shape") << "and keeps it";
}

// The last argument turns each name into part of a test name, so names must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Changes, BodyShapeChangeTest,
    ::testing::Values(
        BodyShapeChange{"ShapeNodeScaled", [](Node*, Node*, Node* s) { s->SetLocalScale({2, 2, 2}); }},
        BodyShapeChange{"BodyNodeScaled", [](Node*, Node* b, Node*) { b->SetLocalScale({2, 2, 2}); }},
        BodyShapeChange{"HolderScaled", [](Node* h, Node*, Node*) { h->SetLocalScale({2, 2, 2}); }},
        BodyShapeChange{"BoxResized",
                        [](Node*, Node*, Node* s) { s->GetComponent<BoxCollider>()->size = {2, 2, 2}; }}),
    [](const auto& info) { return std::string(info.param.name); });

// Colliders of the same form share one built shape; each must still follow its own
// changes, and an edited mesh must not keep its old hull.
TEST_F(RaycastTest, CollidersOfOneFormChangeOneByOne) {
  auto cube = std::make_shared<Mesh>();
  cube->positions = {{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f},
                     {-0.5f, -0.5f, 0.5f},  {0.5f, -0.5f, 0.5f},  {0.5f, 0.5f, 0.5f},  {-0.5f, 0.5f, 0.5f}};
  // Two triangles for each of the six faces. Corners 0 to 3 form the side at z = -0.5, and 4 to 7
  // are the same four at z = 0.5.
  cube->indices = {0, 1, 2, 0, 2, 3, 4, 6, 5, 4, 7, 6, 0, 4, 5, 0, 5, 1,
                   3, 2, 6, 3, 6, 7, 0, 3, 7, 0, 7, 4, 1, 5, 6, 1, 6, 2};
  Node* boxA = Box("BoxA", {0, 0, 0});
  Box("BoxB", {3, 0, 0});
  // Every hull made here points at the one cube object, so a single edit to it concerns them all.
  auto hull = [&](const char* name, float x) {
    Node* n = engine.CreateNode(name);
    n->SetPosition({x, 0, 0});
    n->AddComponent<MeshCollider>()->mesh = cube;
    Body(n, true);  // kinematic: a body's mesh collider is its hull
    return n;
  };
  hull("HullA", 6);
  hull("HullB", 9);
  // Distance from 5 above each down to its top face.
  auto top = [&](float x) {
    RaycastHit hit;
    // Gives the height of the top face: a ray that travels 4.5 down from y = 5 has met a top at
    // 0.5. A miss gives -1, far from any height expected here.
    return Physics::Raycast({{x, 5, 0}, {0, -1, 0}}, hit) ? 5 - hit.distance : -1.0f;
  };
  for (float x : {0.f, 3.f, 6.f, 9.f}) EXPECT_NEAR(top(x), 0.5f, 0.01f) << x;
  boxA->GetComponent<BoxCollider>()->size = {1, 3, 1};
  for (Vector3& p : cube->positions) p.y *= 2;
  // The points were written directly, so this call has to follow the last of them to announce the
  // edit. Doubling y has taken the cube's top from 0.5 to 1.0.
  cube->MarkChanged();
  Steps(1);
  EXPECT_NEAR(top(0), 1.5f, 0.01f) << "the resized box";
  EXPECT_NEAR(top(3), 0.5f, 0.01f) << "its twin keeps its size";
  EXPECT_NEAR(top(6), 1.0f, 0.01f) << "a hull of the edited mesh";
  EXPECT_NEAR(top(9), 1.0f, 0.01f);
  // One made now from the edited mesh gets the new hull too.
  hull("HullC", 12);
  // Measured without another step, so a collider added after the edit has to start out with the
  // new hull.
  EXPECT_NEAR(top(12), 1.0f, 0.01f);
}

TEST_F(RaycastTest, SphereTakesItsLargestAxisAndCentreOffsetIsScaled) {
  Node* ball = Ball("Ball", {0, 0, 5}, 0.5f);
  // The shape stays a sphere: radius 0.5 times the largest axis, 3, gives 1.5 all round, and the
  // ray at y = 1.4 falls inside. Taking the x scale instead would leave it outside.
  ball->SetLocalScale({1, 3, 1});
  EXPECT_EQ(Hit(Ray({0, 1.4f, -1}, {0, 0, 1})), "Ball");
  ball->SetLocalScale({2, 2, 2});
  ball->GetComponent<SphereCollider>()->center = {1, 0, 0};  // 2 units right in the world
  EXPECT_EQ(Hit(Ray({1.1f, 0, -1}, {0, 0, 1})), "Ball");  // the shape now spans x 1..3
  // A ball of radius 1 left at x = 0 would be hit here, so this miss proves that the offset was
  // applied.
  EXPECT_EQ(Hit(Ray({0.9f, 0, -1}, {0, 0, 1})), "-");
  EXPECT_EQ(Hit(Ray({2.9f, 0, -1}, {0, 0, 1})), "Ball");
}

TEST_F(RaycastTest, CapsuleLiesAlongItsDirection) {
  Node* n = engine.CreateNode("Capsule");
  n->SetPosition({0, 0, 5});
  auto* cap = n->AddComponent<CapsuleCollider>();
  cap->radius = 0.25f;
  // Half the height is 1, so 0.9 along the axis hits, while 0.9 across it is far outside the
  // radius of 0.25.
  cap->height = 2;
  EXPECT_EQ(Hit(Ray({0, 0.9f, -1}, {0, 0, 1})), "Capsule");
  EXPECT_EQ(Hit(Ray({0.9f, 0, -1}, {0, 0, 1})), "-");
  // Direction 0 lays the capsule along x; before this it stood along y. The same two rays must now
  // swap their answers.
  cap->direction = 0;
  EXPECT_EQ(Hit(Ray({0, 0.9f, -1}, {0, 0, 1})), "-");
  EXPECT_EQ(Hit(Ray({0.9f, 0, -1}, {0, 0, 1})), "Capsule");
}

struct UvCase {
  Vector2 worldXY;  // where a ray along +Z crosses the rectangle's plane
  Vector2 uv;
};

// A 4 x 2 rectangle turned 180 degrees about Y at z = 3, so it faces the ray's
// origin with its back: u runs along -x in the world.
TEST_F(RaycastTest, MeshHitsCarryTheTextureCoordinateUnderTheHit) {
  // With the half turn, u = 0.5 - x / 4 and v = 0.5 + y / 2. At (1.5, -0.5) that makes u = 0.125
  // and v = 0.25.
  const UvCase cases[] = {
      {{0, 0}, {0.5f, 0.5f}},
      {{1.5f, -0.5f}, {0.125f, 0.25f}},
      {{-1.9f, 0.9f}, {0.975f, 0.95f}},
  };
  // The same wall as three kinds of collision shape. Whichever one the ray meets, the texture
  // coordinate must come out as the mesh defines it.
  struct Variant {
    const char* what;
    bool convex, onBody;
  };
  for (Variant v : {Variant{"triangles", false, false}, Variant{"convex hull", true, false},
                    Variant{"hull of a kinematic body", false, true}}) {
    Node* n = engine.CreateNode("Wall");
    n->SetPosition({0, 0, 3});
    n->SetEulerAngles({0, 180, 0});
    auto* mc = n->AddComponent<MeshCollider>();
    mc->mesh = hftest::Rectangle(4, 2);
    mc->convex = v.convex;
    if (v.onBody) Body(n, true);
    for (const auto& c : cases) {
      RaycastHit hit;
      ASSERT_TRUE(Physics::Raycast(Vector3{c.worldXY.x, c.worldXY.y, 0}, Vector3::Forward(), hit)) << v.what;
      EXPECT_EQ(hit.node, n);
      EXPECT_TRUE(hit.hasTextureCoord) << v.what;
      EXPECT_NEAR(hit.textureCoord.x, c.uv.x, 2e-3f) << v.what;
      EXPECT_NEAR(hit.textureCoord.y, c.uv.y, 2e-3f) << v.what;
      EXPECT_GE(hit.triangleIndex, 0);
      // The three weights of a point within a triangle add up to one.
      EXPECT_NEAR(hit.barycentric.x + hit.barycentric.y + hit.barycentric.z, 1.0f, 1e-4f);
      EXPECT_NEAR(hit.distance, 3.0f, 0.01f) << v.what;
    }
    // The next variant stands in the same place, so the old wall is switched off, destroyed and
    // given a step before it is built.
    n->SetActive(false);
    engine.Destroy(n);
    engine.Step();
  }
}

TEST_F(RaycastTest, MeshColliderFallsBackToTheNodesMeshRendererMesh) {
  Node* n = engine.CreateNode("Wall");
  n->SetPosition({0, 0, 3});
  n->AddComponent<MeshRenderer>()->mesh = hftest::Rectangle(2, 2);
  // The collider's own mesh is left unset, which is what sends it to the renderer's. This wall is
  // not turned, so u = 0.5 + 0.5 / 2 = 0.75.
  n->AddComponent<MeshCollider>();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3{0.5f, 0.5f, 0}, Vector3::Forward(), hit));
  EXPECT_NEAR(hit.textureCoord.x, 0.75f, 1e-3f);
  EXPECT_NEAR(hit.textureCoord.y, 0.75f, 1e-3f);
}

TEST_F(RaycastTest, MainCameraRayThroughTheScreenAndPointerEventsOnColliders) {
  MainCamera({0, 0, -10});
  Node* target = Box("Target", {0, 0, 0});
  Node* aside = Box("Aside", {5, 0, 0});
  RaycastHit hit;
  ASSERT_TRUE(Physics::RaycastFromScreen(ScreenCentre(), hit));
  EXPECT_EQ(hit.node, target);
  // From the camera to the box's front face is 9.5, but the distance counts from the near plane
  // 0.3 further on, so about 9.2 is reported.
  EXPECT_NEAR(hit.distance + 0.3f, 9.5f, 0.01f) << "the ray starts on the near plane";

  hftest::Calls().Clear();
  auto* r = target->AddComponent<hftest::Recorder>();
  r->label = "target";
  aside->AddComponent<hftest::Recorder>()->label = "aside";
  // Drops whatever was logged while the recorders were being added.
  hftest::Calls().Clear();
  engine.GetInput().QueueDown(ScreenCentre());
  engine.GetInput().QueueMove(ScreenCentre() + Vector2{900, 0});  // off the box while held
  engine.GetInput().QueueUp(ScreenCentre() + Vector2{900, 0});
  engine.RunFrames(3);
  std::vector<std::string> pointer;
  for (auto& c : hftest::Calls().calls)
    if (c.find("Pointer") != std::string::npos) pointer.push_back(c);
  // The press settles who gets the release: target receives it although the pointer has left the
  // box. Comparing the whole list also rules out any other pointer call, on either node.
  EXPECT_EQ(pointer, (std::vector<std::string>{"target.OnPointerDown", "target.OnPointerUp"}));
}

TEST_F(RaycastTest, ABodyWithSeveralCollidersReportsTheOneHitAndItsLayer) {
  Node* rig = engine.CreateNode("Rig");
  rig->SetPosition({0, 0, 5});
  // The body sits on the parent and the colliders on its children. A hit names the child that was
  // struck as node and collider, and the shared body as rigidbody.
  auto* rb = Body(rig, true);
  Node* left = Box("Left", {-2, 0, 5}, {1, 1, 1}, rig);
  Node* right = Ball("Right", {2, 0, 5}, 0.5f, rig);
  right->SetLayer(9);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3{2, 0, 0}, Vector3::Forward(), hit));
  EXPECT_EQ(hit.node, right);
  EXPECT_EQ(hit.collider, right->GetComponent<SphereCollider>());
  EXPECT_EQ(hit.rigidbody, rb);
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  ASSERT_TRUE(Physics::Raycast(Vector3{-2, 0, 0}, Vector3::Forward(), hit));
  EXPECT_EQ(hit.node, left);
  // Only Right is on layer 9, so the mask must be held against the struck collider's own node;
  // sharing a body with Right does not let Left through.
  EXPECT_FALSE(Physics::Raycast(Vector3{-2, 0, 0}, Vector3::Forward(), hit, Physics::Infinity, 1u << 9));
  EXPECT_TRUE(Physics::Raycast(Vector3{2, 0, 0}, Vector3::Forward(), hit, Physics::Infinity, 1u << 9));
  // The body follows its node, and its colliders with it.
  rig->SetPosition({0, 3, 5});
  EXPECT_FALSE(Physics::Raycast(Vector3{2, 0, 0}, Vector3::Forward(), hit));
  ASSERT_TRUE(Physics::Raycast(Vector3{2, 3, 0}, Vector3::Forward(), hit));
  EXPECT_EQ(hit.node, right);
}

TEST_F(RaycastTest, ScreenQueriesWithoutAMainCameraFindNothing) {
  // The box stands where the camera of the pointer test would see it, so only the lack of a camera
  // can explain the miss.
  Box("Target", {0, 0, 0});
  RaycastHit hit;
  EXPECT_FALSE(Physics::RaycastFromScreen(ScreenCentre(), hit));
}

TEST_F(RaycastTest, RayStartingInsideAColliderPassesThroughIt) {
  Box("Around", {0, 0, 0}, {2, 2, 2});
  Box("Ahead", {0, 0, 5});
  // The ray leaves Around through its face at z = 1, and that crossing from within must not count
  // as a hit.
  EXPECT_EQ(Hit(Ray({0, 0, 0}, {0, 0, 1})), "Ahead");
}

}  // namespace
