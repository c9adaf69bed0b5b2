/*
 * Checks how cameras are chosen and ordered for drawing, how points convert between world, screen
 * and viewport, what the matrices produce and what validation reports. Cameras stand at known
 * poses before a portrait screen of 1080 by 1920, and results are compared with values worked out
 * by hand or with the inverse conversion. Screen pixels count from the bottom left, and the z of a
 * screen or viewport point is the distance along the camera's forward axis. The axes are
 * left-handed with +Z forward, while the matrices follow OpenGL, so the view matrix mirrors Z.
 */
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/data/Validation.h"

using namespace hf;

namespace {

void ExpectNear(Vector3 got, Vector3 want, float eps, const std::string& where) {
  EXPECT_NEAR(got.x, want.x, eps) << where;
  EXPECT_NEAR(got.y, want.y, eps) << where;
  EXPECT_NEAR(got.z, want.z, eps) << where;
}

class CameraFixture : public ::testing::Test {
 protected:
  // Puts the screen centre at (540, 960), which the expected values below rely on.
  CameraFixture() { engine.SetScreenSize(1080, 1920); }
  // Without the main flag the camera carries no main camera tag, and Camera::Main() passes it
  // over.
  Camera* MakeCamera(const char* name, Vector3 pos = {}, Vector3 euler = {}, bool main = false) {
    Node* n = engine.CreateNode(name);
    n->SetPosition(pos);
    n->SetEulerAngles(euler);
    if (main) n->SetTag(Camera::kMainCameraTag);
    return n->AddComponent<Camera>();
  }
  Engine engine;
};

TEST_F(CameraFixture, MainIsTheFirstEnabledCameraTaggedMainCameraOnAnActiveNode) {
  EXPECT_EQ(Camera::Main(), nullptr);
  Camera* untagged = MakeCamera("Photo");
  EXPECT_EQ(Camera::Main(), nullptr) << "a camera needs the tag";
  Camera* a = MakeCamera("A", {}, {}, true);
  Camera* b = MakeCamera("B", {}, {}, true);
  EXPECT_EQ(Camera::Main(), a);
  // A disabled component and an inactive node each rule a camera out: b takes over from a, and
  // then none is left.
  a->SetEnabled(false);
  EXPECT_EQ(Camera::Main(), b);
  b->GetNode()->SetActive(false);
  EXPECT_EQ(Camera::Main(), nullptr);
  a->SetEnabled(true);
  EXPECT_EQ(Camera::Main(), a);
  a->GetNode()->SetTag("Untagged");
  EXPECT_EQ(Camera::Main(), nullptr) << "the tag is read each time";
  untagged->GetNode()->SetTag(Camera::kMainCameraTag);
  EXPECT_EQ(Camera::Main(), untagged);
}

TEST_F(CameraFixture, DrawOrderPutsTextureTargetsFirstThenDepth) {
  Camera* screenHigh = MakeCamera("High");
  screenHigh->depth = 5;
  Camera* screenLow = MakeCamera("Low");
  screenLow->depth = -1;
  Camera* photo = MakeCamera("Photo");
  photo->depth = 10;
  photo->targetTexture = std::make_shared<RenderTexture>(64, 64);
  // Photo comes first although its depth of 10 is the highest, so its texture is ready for a
  // screen camera that shows it in the same frame. High was created before Low, so creation order
  // could not give this result.
  EXPECT_EQ(Camera::AllInDrawOrder(), (std::vector<Camera*>{photo, screenLow, screenHigh}));
}

TEST_F(CameraFixture, WorldScreenWorldRoundTrip) {
  struct Pose {
    Vector3 position, euler;
    float fov;
    bool ortho;
  };
  // Covers no rotation, yaw with pitch, roll with a wide lens, and an orthographic camera looking
  // straight down.
  const Pose poses[] = {
      {{0, 0, 0}, {0, 0, 0}, 60, false},
      {{3, 5, -7}, {20, 135, 0}, 45, false},
      {{-2, 1, 4}, {-10, 300, 15}, 90, false},
      {{0, 10, 0}, {90, 0, 0}, 60, true},
  };
  // The centre, two opposite corners and an uneven point, at distances in front of the camera. A
  // distance of 0 would not do in perspective, where every pixel falls on the eye.
  const Vector3 screens[] = {{540, 960, 1}, {0, 0, 5}, {1080, 1920, 12.5f}, {100, 1700, 0.5f}};
  for (const Pose& p : poses) {
    Camera* c = MakeCamera("Cam", p.position, p.euler);
    c->fieldOfView = p.fov;
    c->orthographic = p.ortho;
    c->orthographicSize = 3;
    for (Vector3 s : screens) {
      std::string where = "camera at " + std::to_string(p.position.x) + ", screen " + std::to_string(s.x) + "," +
                          std::to_string(s.y);
      Vector3 w = c->ScreenToWorldPoint(s);
      // The allowed error grows with distance, since rounding in a far world point is larger: at z
      // = 12.5 it is 0.025, below z = 1 it stays at 0.002.
      ExpectNear(c->WorldToScreenPoint(w), s, 2e-3f * std::max(1.0f, s.z), where);
      // z is the distance along the camera's forward axis.
      EXPECT_NEAR(Vector3::Dot(w - p.position, c->GetNode()->Forward()), s.z, 1e-4f) << where;
    }
    engine.Destroy(c->GetNode());
    // Destruction waits for the end of the frame, so this step removes the camera before the next
    // pose makes its own.
    engine.Step();
  }
}

TEST_F(CameraFixture, ScreenFollowsTheCameraAxes) {
  Camera* c = MakeCamera("Cam", {1, 2, 3}, {0, 90, 0});  // looking along +X; its right is -Z
  // Ten units along +X from the eye, so the point lands on the screen centre with z = 10.
  Vector3 centre = c->WorldToScreenPoint({11, 2, 3});
  ExpectNear(centre, {540, 960, 10}, 1e-3f, "straight ahead");
  // Going from z = 3 to z = 0 is a move along -Z, to this camera's right.
  EXPECT_GT(c->WorldToScreenPoint({11, 2, 0}).x, 540) << "the camera's right is the screen's right";
  EXPECT_GT(c->WorldToScreenPoint({11, 4, 3}).y, 960) << "up is up; pixels count from the bottom";
  // The top edge of the view at distance 10 is tan(30 degrees) * 10 above the axis.
  EXPECT_NEAR(c->WorldToScreenPoint({11, 2 + 10 * std::tan(30 * Mathf::Deg2Rad), 3}).y, 1920, 1e-2f);
}

TEST_F(CameraFixture, ScreenPointToRayThroughTheCentreRunsAlongForwardFromTheNearPlane) {
  Camera* c = MakeCamera("Cam", {4, 1.5f, -2}, {30, 200, 0});
  c->nearClipPlane = 0.5f;
  Ray r = c->ScreenPointToRay({540, 960});
  Vector3 f = c->GetNode()->Forward();
  ExpectNear(r.direction, f, 1e-5f, "direction");
  // The ray begins on the near plane, half a unit in front of the eye, and not at the eye itself.
  ExpectNear(r.origin, Vector3{4, 1.5f, -2} + f * 0.5f, 1e-5f, "origin");
  // Any other ray passes through the points that screen position maps to.
  Ray corner = c->ScreenPointToRay({0, 1920});
  // The same pixel at distance 20. The line from the ray's origin to this point must have the
  // ray's direction, which ties the two conversions together.
  Vector3 far = c->ScreenToWorldPoint({0, 1920, 20});
  Vector3 toFar = (far - corner.origin).Normalized();
  ExpectNear(corner.direction, toFar, 1e-4f, "corner ray");
}

TEST_F(CameraFixture, OrthographicRaysAreParallel) {
  Camera* c = MakeCamera("Cam", {0, 0, -10});
  c->orthographic = true;
  c->orthographicSize = 2;
  Ray a = c->ScreenPointToRay({0, 0}), b = c->ScreenPointToRay({1080, 1920});
  ExpectNear(a.direction, Vector3::Forward(), 1e-6f, "a");
  ExpectNear(b.direction, Vector3::Forward(), 1e-6f, "b");
  // Half height 2; half width 2 * 1080 / 1920.
  ExpectNear(b.origin, {2 * 1080.0f / 1920, 2, -10 + 0.3f}, 1e-5f, "top right");
}

TEST_F(CameraFixture, ViewportMatchesTheScreenOrTheTargetTexture) {
  Camera* c = MakeCamera("Cam");
  struct Case {
    std::shared_ptr<RenderTexture> target;
    Vector3 screen, viewport;
  };
  // With a target texture the pixels are the texture's own: 64 / 256 = 0.25 and 96 / 128 = 0.75.
  // The distance in z passes through unchanged both ways.
  const Case cases[] = {
      {nullptr, {540, 960, 3}, {0.5f, 0.5f, 3}},
      {nullptr, {1080, 0, 1}, {1, 0, 1}},
      {std::make_shared<RenderTexture>(256, 128), {64, 96, 2}, {0.25f, 0.75f, 2}},
  };
  for (const Case& k : cases) {
    // A null target puts the camera back on the screen.
    c->targetTexture = k.target;
    ExpectNear(c->ScreenToViewportPoint(k.screen), k.viewport, 1e-6f, "to viewport");
    ExpectNear(c->ViewportToScreenPoint(k.viewport), k.screen, 1e-4f, "to screen");
    Vector3 w = c->ViewportToWorldPoint(k.viewport);
    ExpectNear(c->WorldToViewportPoint(w), k.viewport, 1e-5f, "world and back");
  }
  c->targetTexture = std::make_shared<RenderTexture>(100, 100);
  EXPECT_FLOAT_EQ(c->Aspect(), 1.0f);
  // The size changes while the camera still draws to its texture, and shows up once the texture is
  // let go.
  engine.SetScreenSize(1920, 1080);
  c->targetTexture.reset();
  EXPECT_FLOAT_EQ(c->Aspect(), 1920.0f / 1080.0f) << "the screen size is read each time";
}

TEST_F(CameraFixture, MatricesGiveOpenGlClipSpaceAgreeingWithTheConversions) {
  Camera* c = MakeCamera("Cam", {2, 3, 4}, {15, 60, 0});
  c->nearClipPlane = 0.5f;
  c->farClipPlane = 50;
  Matrix4 view = c->WorldToCameraMatrix();
  Vector3 f = c->GetNode()->Forward(), r = c->GetNode()->Right(), u = c->GetNode()->Up();
  ExpectNear(view.MultiplyPoint({2, 3, 4}), {0, 0, 0}, 1e-5f, "eye at the origin");
  ExpectNear(view.MultiplyPoint(Vector3{2, 3, 4} + f * 7), {0, 0, -7}, 1e-4f, "forward is -Z");
  ExpectNear(view.MultiplyPoint(Vector3{2, 3, 4} + r + u), {1, 1, 0}, 1e-4f, "right is +X, up is +Y");

  Matrix4 vp = c->ViewProjectionMatrix();
  const Vector3 points[] = {Vector3{2, 3, 4} + f * 10 + r * 2 - u, Vector3{2, 3, 4} + f * 3 + u * 0.5f};
  for (Vector3 p : points) {
    Vector3 ndc = vp.MultiplyPointProjective(p);
    Vector3 v = c->WorldToViewportPoint(p);
    // Clip space runs from -1 to 1 and the viewport from 0 to 1, so half the value plus a half
    // maps one onto the other.
    EXPECT_NEAR(ndc.x * 0.5f + 0.5f, v.x, 1e-4f);
    EXPECT_NEAR(ndc.y * 0.5f + 0.5f, v.y, 1e-4f);
  }
  // OpenGL depth runs from -1 at the near plane to 1 at the far plane.
  EXPECT_NEAR(vp.MultiplyPointProjective(Vector3{2, 3, 4} + f * 0.5f).z, -1, 1e-4f) << "near plane";
  EXPECT_NEAR(vp.MultiplyPointProjective(Vector3{2, 3, 4} + f * 50).z, 1, 1e-3f) << "far plane";
  // Mirroring Z keeps on-screen winding: a triangle wound clockwise seen from the
  // camera (a front face in our axes) is still clockwise in window coordinates.
  Vector3 a = Vector3{2, 3, 4} + f * 5, b = a + u, d = a + r;
  Vector3 na = vp.MultiplyPointProjective(a), nb = vp.MultiplyPointProjective(b), nd = vp.MultiplyPointProjective(d);
  // Twice the triangle's signed area with y pointing up; negative means clockwise. With b above a
  // and d to its right the first product is about zero and the second positive, so the result is
  // below zero.
  float signedArea = (nb.x - na.x) * (nd.y - na.y) - (nd.x - na.x) * (nb.y - na.y);
  EXPECT_LT(signedArea, 0) << "clockwise on screen";
  // b - a is up and d - a is right. Up cross right is minus forward, which points back at the
  // camera.
  EXPECT_GT(Vector3::Dot(Vector3::Cross(b - a, d - a), -f), 0) << "and facing the camera by the mesh rule";
}

TEST_F(CameraFixture, ValidationNamesBadLensValues) {
  struct Case {
    void (*set)(Camera*);
    const char* fault;
  };
  // Each case spoils one thing and leaves the other lens values at their defaults. The far plane
  // of 0.1 is wrong because it lies nearer than the default near plane of 0.3.
  const Case cases[] = {
      {[](Camera* c) { c->fieldOfView = 0; }, "fieldOfView must be between 0 and 180"},
      {[](Camera* c) { c->nearClipPlane = 0; }, "nearClipPlane must be above 0"},
      {[](Camera* c) { c->farClipPlane = 0.1f; }, "farClipPlane (0.100000) must be beyond nearClipPlane"},
      {[](Camera* c) {
         c->orthographic = true;
         c->orthographicSize = -1;
       },
       "orthographicSize must be above 0"},
  };
  for (const Case& k : cases) {
    Camera* c = MakeCamera("Lens");
    k.set(c);
    ValidationReport report;
    report.file = "Level03.json";
    c->Validate(report);
    // One bad value must give exactly one fault. The assertion also guards the index below.
    ASSERT_EQ(report.Faults().size(), 1u) << k.fault;
    EXPECT_NE(report.Faults()[0].find(std::string("Level03.json: /Lens: Camera ") + k.fault), std::string::npos)
        << report.Faults()[0];
    // The matrices stay finite whatever the values.
    Matrix4 vp = c->ViewProjectionMatrix();
    // A perspective matrix divides by the tangent of half the field of view, and tan(0) is 0, so
    // bad values must be kept out of that division.
    for (int i = 0; i < 16; ++i) EXPECT_TRUE(std::isfinite(vp.Data()[i])) << k.fault;
    engine.Destroy(c->GetNode());
  }
  ValidationReport ok;
  // A camera with untouched defaults must pass.
  MakeCamera("Good")->Validate(ok);
  EXPECT_TRUE(ok.Ok());
}

}  // namespace
