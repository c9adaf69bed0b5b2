/*
 * Checks tweens that carry a node along waypoints: where they pass, how evenly they move, which
 * way the node faces and how local and relative paths are read. The fixture tests build a tween
 * with Tweens::MovePath, advance it with Goto or by running the engine, and then read the node.
 * The last test examines TweenPath directly, without a node.
 */
#include <gtest/gtest.h>

#include "TweenSupport.h"

using namespace hf;
using hftest::Near;
using hftest::TweenTest;

namespace {

// Closest the node comes to `p` while the path is walked in fine steps.
float ClosestApproach(Tween& t, Node* n, Vector3 p, bool local = false) {
  float best = 1e9f;
  // Both ends are included, from 0 to the full duration. The walk reaches the end, so the tween
  // must have auto-kill turned off to be usable afterwards.
  for (int i = 0; i <= 2000; ++i) {
    t.Goto(t.Duration() * static_cast<float>(i) / 2000);
    best = std::min(best, Vector3::Distance(local ? n->LocalPosition() : n->Position(), p));
  }
  return best;
}

TEST_F(TweenTest, PathMovementPassesThroughEveryWaypoint) {
  const std::vector<Vector3> waypoints = {{1, 0, 0}, {1, 2, 0}, {3, 2, 1}, {4, 0, 0}};
  for (PathType type : {PathType::Linear, PathType::CatmullRom}) {
    SCOPED_TRACE(EnumName(type));
    Node* n = engine.CreateNode("Piece");
    n->SetPosition({0, 0, 0});
    PathOptions options;
    options.type = type;
    // Paused so that only Goto moves it, and kept alive so that Complete still works after the
    // walk.
    Tween t = Tweens::MovePath(n, waypoints, 1, options).SetAutoKill(false).Pause();
    EXPECT_LT(ClosestApproach(t, n, {0, 0, 0}), 1e-4f) << "it sets out from where it stands";
    // Steps rarely land right on a waypoint. The straight path is about 7.7 long and OutQuad
    // starts at twice the mean speed, so steps are up to 0.0077 apart and can miss by half of
    // that.
    for (const Vector3& w : waypoints) EXPECT_LT(ClosestApproach(t, n, w), 5e-3f);
    t.Complete();
    EXPECT_EQ(n->Position(), waypoints.back());
  }
}

TEST_F(TweenTest, ACatmullRomPathCurvesWhereAStraightOneTurns) {
  // Into a corner the straight path runs along the x axis; the curve swings out
  // first so that it can take the corner smoothly.
  const std::vector<Vector3> corner = {{2, 0, 0}, {2, 2, 0}};
  // Indexed by the enum value, so Linear must be 0 and CatmullRom 1.
  Vector3 quarter[2];
  for (PathType type : {PathType::Linear, PathType::CatmullRom}) {
    Node* n = engine.CreateNode("Piece");
    PathOptions options;
    options.type = type;
    Tween t = Tweens::MovePath(n, corner, 1, options).SetEase(Ease::Linear).SetAutoKill(false).Pause();
    // The straight path is 4 long, so a quarter of it ends at x = 1, still before the corner.
    t.Goto(0.25f);
    quarter[static_cast<int>(type)] = n->Position();
  }
  EXPECT_TRUE(Near(quarter[0], {1, 0, 0}));
  EXPECT_GT(std::fabs(quarter[1].y), 0.05f);
}

TEST_F(TweenTest, APathIsWalkedAtAnEvenSpeed) {
  // Segments of 1 and 3: halfway in time is halfway along, on the long segment.
  node->SetPosition({0, 0, 0});
  // The path is 4 long, so one second covers 2: the first segment and 1 up the second. Giving each
  // segment equal time would leave the node at (1, 0, 0) instead.
  Tween t = Tweens::MovePath(node, {{1, 0, 0}, {1, 3, 0}}, 2).SetEase(Ease::Linear);
  Run(1);
  EXPECT_TRUE(Near(node->Position(), {1, 1, 0}, 1e-3f));
  Run(1);
  EXPECT_EQ(node->Position(), (Vector3{1, 3, 0}));
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, AFlightThroughBezierWaypointsEndsExactlyAtItsEnd) {
  // A piece of rubbish thrown into the bin along ten points of an arc.
  Vector3 start{0.3f, 0.2f, -1}, end{-2, 0.5f, 3};
  Vector3 control = (start + end) * 0.5f + Vector3::Up() * 2.25f;
  std::vector<Vector3> waypoints;
  // Starts at 1 because the path sets out from the node's own position. At i = 10 the weights are
  // 0, 0 and 1, which gives `end` itself.
  for (int i = 1; i <= 10; ++i) {
    float t = i / 10.0f;
    waypoints.push_back(start * ((1 - t) * (1 - t)) + control * (2 * t * (1 - t)) + end * (t * t));
  }
  node->SetPosition(start);
  PathOptions options;
  options.type = PathType::CatmullRom;
  options.subdivisions = 10;
  bool landed = false;
  Tweens::MovePath(node, waypoints, 1, options).OnComplete([&] { landed = true; });
  float highest = 0;
  // Stepped frame by frame so that the height can be sampled on the way.
  for (int i = 0; i < 60; ++i) {
    engine.Step();
    highest = std::max(highest, node->Position().y);
  }
  EXPECT_TRUE(landed);
  EXPECT_EQ(node->Position(), end);
  // Index 4 is t = 0.5, at height 1.475. The true top is 1.48, near t = 0.53, well within the
  // tolerance.
  EXPECT_NEAR(highest, waypoints[4].y, 0.02f) << "over the top of the arc";
}

TEST_F(TweenTest, LookAheadTurnsTheNodeAlongThePath) {
  PathOptions options;
  options.lookAhead = 0.05f;
  Tween t = Tweens::MovePath(node, {{4, 0, 0}, {4, 0, 4}}, 2, options).SetEase(Ease::Linear);
  Run(0.5);
  EXPECT_TRUE(Near(node->Forward(), Vector3::Right(), 1e-3f));
  // Now 1.75 seconds in, 7 of 8 units along and so on the second leg.
  Run(1.25);
  EXPECT_TRUE(Near(node->Forward(), Vector3::Forward(), 1e-3f));
  // At the very end no path is left ahead to aim at, so the last direction has to be kept.
  Run(0.25);
  EXPECT_TRUE(Near(node->Forward(), Vector3::Forward(), 1e-3f)) << "still facing the way it came at the end";
}

TEST_F(TweenTest, LocalAndRelativePathsUseTheParentsSpaceAndTheStart) {
  Node* parent = engine.CreateNode("Parent");
  parent->SetPosition({10, 0, 0});
  // Turning the parent sets its axes apart from the world's, so mixing up the two spaces would
  // show.
  parent->SetLocalEulerAngles({0, 90, 0});
  Node* child = parent->CreateChild("Child");
  child->SetLocalPosition({0, 1, 0});
  PathOptions options;
  options.local = true;
  // Each waypoint is an offset from the start, not from the one before: (0, 1, 0) + (1, 0, 2)
  // gives (1, 1, 2).
  Tween t = Tweens::MovePath(child, {{1, 0, 0}, {1, 0, 2}}, 1, options).SetRelative();
  Run(1);
  EXPECT_TRUE(Near(child->LocalPosition(), {1, 1, 2}));
  EXPECT_FALSE(t.IsActive());
}

TEST(TweenPathTest, ThePathsDataIsPlainToDraw) {
  TweenPath path({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, PathType::CatmullRom, 8);
  EXPECT_EQ(path.Points().size(), 3u);
  // Two segments of 8 subdivisions plus the starting point make 17 samples, which puts the middle
  // waypoint at index 8.
  ASSERT_EQ(path.Samples().size(), 17u);
  EXPECT_EQ(path.Samples().front(), path.Points().front());
  EXPECT_EQ(path.Samples()[8], path.Points()[1]);
  EXPECT_EQ(path.Samples().back(), path.Points().back());
  EXPECT_GT(path.Length(), 2.0f) << "a curve is longer than the straight corner";
  // Fractions outside 0 to 1 are held to the ends of the path.
  EXPECT_EQ(path.PointAtFraction(-1), path.Points().front());
  EXPECT_EQ(path.PointAtFraction(2), path.Points().back());

  // One point makes no segment, so the length is 0 and a fraction must still give that point.
  TweenPath single({{3, 4, 5}}, PathType::Linear, 10);
  EXPECT_EQ(single.PointAtFraction(0.5f), (Vector3{3, 4, 5}));
  EXPECT_EQ(single.Length(), 0);
}

}  // namespace
