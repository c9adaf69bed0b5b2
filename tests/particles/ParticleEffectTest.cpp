/*
 * Runs particle effects in a bare engine, without a level or a renderer, and checks what they
 * emit, how particles move and what would be drawn. Most tests take a silent effect from the
 * fixture, set its fields, call Play and advance whole frames of 1/60 s, so expected counts follow
 * from frames, rate and lifetime. Particles are inspected in two forms: the simulated ones held by
 * the effect, and the billboards collected from it or from the shared particle world, where scale,
 * fade and shading show. Settings are made before Play, because a burst at time 0 comes out in the
 * first step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/data/Validation.h"
#include "engine/particles/ParticleWorld.h"

using namespace hf;

namespace {

// Stands in for a component that listens for the end of an effect on its own node. With hideOnStop
// it switches that node off from inside the callback, so the effect has to cope with being
// deactivated while it reports its stop.
class StopCounter : public Component {
 public:
  int stopped = 0;
  bool hideOnStop = false;  // what a pooled effect's status component does

 protected:
  void OnParticleSystemStopped() override {
    ++stopped;
    if (hideOnStop) GetNode()->SetActive(false);
  }
};

class ParticleTest : public ::testing::Test {
 protected:
  // A quiet effect: nothing emitted until the test says how and calls Play.
  ParticleEffect* MakeEffect(const std::string& name) {
    Node* n = engine.CreateNode(name);
    // The node is inactive while the component is added, so playOnAwake can be cleared before
    // activation would start the effect.
    n->SetActive(false);
    auto* e = n->AddComponent<ParticleEffect>();
    e->playOnAwake = false;
    // Ten seconds outlast most runs here, so counts are not lowered by deaths unless a test sets a
    // shorter life.
    e->startLifetime = 10;
    e->emissionRate = 0;
    n->SetActive(true);
    return e;
  }
  // Each test gets a new engine, but effects made in a loop within one test go on running beside
  // the later ones.
  Engine engine;
};

TEST_F(ParticleTest, EmissionFollowsRateBurstsCyclesAndTheCap) {
  struct Case {
    const char* name;
    float rate;
    std::vector<ParticleBurst> bursts;
    float duration;
    bool loop;
    int maxParticles;
    float lifetime;
    int frames;
    int expected;
  };
  // At 60 frames a second, a rate of 10 gives 5 particles in 30 frames. The burst due at 0.5 s is
  // checked at frames 29 and 31, either side of the exact moment, where rounding could decide. At
  // frame 61 a one-second loop has begun again, so 4 + 4 = 8. With lives of 0.5 s, births and
  // deaths balance at 10 x 0.5 = 5; both fall on multiples of 6 frames, and 123 lies midway
  // between two of them.
  const Case cases[] = {
      {"rate, half a second", 10, {}, 5, true, 1000, 10, 30, 5},
      {"rate, one second", 10, {}, 5, true, 1000, 10, 60, 10},
      {"burst at the start", 0, {{0, 7}}, 5, true, 1000, 10, 1, 7},
      {"second burst not yet", 0, {{0, 5}, {0.5f, 3}}, 5, true, 1000, 10, 29, 5},
      {"second burst due", 0, {{0, 5}, {0.5f, 3}}, 5, true, 1000, 10, 31, 8},
      {"looping cycle repeats its burst", 0, {{0, 4}}, 1, true, 1000, 10, 61, 8},
      {"one-shot cycle ends emission", 10, {}, 1, false, 1000, 10, 120, 10},
      {"cap", 100, {}, 5, true, 3, 10, 60, 3},
      {"short lives keep a steady count", 10, {}, 5, true, 1000, 0.5f, 123, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ParticleEffect* e = MakeEffect(c.name);
    e->emissionRate = c.rate;
    e->bursts = c.bursts;
    e->duration = c.duration;
    e->loop = c.loop;
    e->maxParticles = c.maxParticles;
    e->startLifetime = c.lifetime;
    e->Play();
    engine.RunFrames(c.frames);
    EXPECT_EQ(e->ParticleCount(), c.expected);
  }
}

TEST_F(ParticleTest, StopEndsEmissionAndLiveParticlesFinishTheirLives) {
  ParticleEffect* e = MakeEffect("Smoke");
  e->emissionRate = 10;
  e->startLifetime = 1;
  e->Play();
  engine.RunFrames(30);
  ASSERT_EQ(e->ParticleCount(), 5);
  e->Stop();
  EXPECT_FALSE(e->IsEmitting());
  EXPECT_TRUE(e->IsPlaying()) << "particles are still alive";
  // The five were born at frames 6 to 30 and live 60 frames, so at frame 60 they are alive and by
  // frame 91, after the next run, the last is gone. A count above 5 would mean that Stop had not
  // ended emission.
  engine.RunFrames(30);
  EXPECT_GT(e->ParticleCount(), 0);
  EXPECT_LE(e->ParticleCount(), 5);
  engine.RunFrames(31);
  EXPECT_EQ(e->ParticleCount(), 0);
  EXPECT_FALSE(e->IsPlaying());

  e->Play();
  // Six frames are 0.1 s, one particle's worth at a rate of 10: the new run starts its count
  // afresh.
  engine.RunFrames(6);
  EXPECT_EQ(e->ParticleCount(), 1) << "a stopped effect plays again";
}

TEST_F(ParticleTest, StopActionRunsOnceWhenTheLastParticleDies) {
  struct Case {
    ParticleStopAction action;
    int callbacks;
    bool activeAfter, aliveAfter;
  };
  // Each action does only its own work: Disable and Destroy do not call the callback as well, and
  // Callback leaves the node active.
  const Case cases[] = {
      {ParticleStopAction::None, 0, true, true},
      {ParticleStopAction::Callback, 1, true, true},
      {ParticleStopAction::Disable, 0, false, true},
      {ParticleStopAction::Destroy, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.action));
    ParticleEffect* e = MakeEffect("Puff");
    // Ptr turns null when the node is destroyed, so the Destroy row can be checked without
    // touching freed memory. The counter is a plain pointer that dies with its node, which is why
    // it is read only in the aliveAfter branch.
    Ptr<Node> node(e->GetNode());
    auto* counter = node->AddComponent<StopCounter>();
    e->stopAction = c.action;
    e->duration = 0.5f;
    e->loop = false;
    e->bursts = {{0, 3}};
    e->startLifetime = 0.5f;
    e->Play();
    // Frame 20 is a third of a second, inside both the 0.5 s cycle and the particles' 0.5 s lives.
    // The 100 frames after it leave ample time for a second, unwanted callback to show.
    engine.RunFrames(20);
    EXPECT_EQ(counter->stopped, 0) << "still emitting or alive";
    engine.RunFrames(100);
    if (c.aliveAfter) {
      ASSERT_TRUE(node);
      EXPECT_EQ(counter->stopped, c.callbacks);
      EXPECT_EQ(node->ActiveSelf(), c.activeAfter);
    } else {
      EXPECT_FALSE(node);
    }
  }
}

TEST_F(ParticleTest, PooledEffectReplaysWhenReactivatedAndHidesItselfAgain) {
  // Built by hand instead of with MakeEffect, because this test needs playOnAwake left on. The
  // node stays inactive until everything is set, so the first activation already plays with these
  // settings.
  Node* n = engine.CreateNode("SwitchEffect");
  n->SetActive(false);
  auto* e = n->AddComponent<ParticleEffect>();
  e->duration = 0.25f;
  e->loop = false;
  e->emissionRate = 0;
  e->bursts = {{0, 5}};
  e->startLifetime = 0.25f;
  e->stopAction = ParticleStopAction::Callback;
  auto* status = n->AddComponent<StopCounter>();
  status->hideOnStop = true;

  // The round number is also the number of stops expected so far, since the counter is not reset.
  // Each round the status component hides the node, and the next SetActive(true) has to start a
  // full new burst of 5.
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    n->SetActive(true);
    EXPECT_TRUE(e->IsEmitting()) << "playOnAwake plays on every activation";
    engine.Step();
    EXPECT_EQ(e->ParticleCount(), 5);
    engine.RunFrames(40);
    EXPECT_EQ(status->stopped, round);
    EXPECT_FALSE(n->ActiveSelf());
  }
}

TEST_F(ParticleTest, StopThenClearStopsAtOnceAndStopWithoutPlayReportsNothing) {
  ParticleEffect* e = MakeEffect("Sparks");
  auto* counter = e->GetNode()->AddComponent<StopCounter>();
  e->stopAction = ParticleStopAction::Callback;
  e->emissionRate = 20;
  engine.RunFrames(10);
  e->Stop();
  engine.RunFrames(10);
  EXPECT_EQ(counter->stopped, 0) << "never played since the settings: no stop to report";

  e->Play();
  // Ten frames at a rate of 20 leave about three particles alive. Stop alone would let them live
  // on for their 10 s; Clear removes them, so the effect is over at once and the stop is reported
  // by the next step, once.
  engine.RunFrames(10);
  e->Stop();
  e->Clear();
  EXPECT_FALSE(e->IsPlaying());
  engine.Step();
  EXPECT_EQ(counter->stopped, 1);
  engine.RunFrames(10);
  EXPECT_EQ(counter->stopped, 1);
}

TEST_F(ParticleTest, PlayAndStopReachEffectsBelowTheNode) {
  ParticleEffect* parent = MakeEffect("Pipe");
  Node* child = parent->GetNode()->CreateChild("Effect");
  auto* inner = child->AddComponent<ParticleEffect>();
  inner->playOnAwake = false;
  // The child sits below an active node, so it may have started before playOnAwake was cleared;
  // Stop puts it into a known state before the parent's Play is tested.
  inner->Stop();
  inner->emissionRate = 10;
  parent->Play();
  EXPECT_TRUE(inner->IsEmitting());
  parent->Stop();
  EXPECT_FALSE(inner->IsEmitting());
  // With false the call stays with the effect it is made on, so the stopped parent must remain
  // stopped.
  inner->Play(false);
  EXPECT_TRUE(inner->IsEmitting());
  EXPECT_FALSE(parent->IsEmitting());
}

TEST_F(ParticleTest, ShapesSpeedGravityAndFadeShapeEachParticle) {
  ParticleEffect* cone = MakeEffect("Cone");
  cone->shape = ParticleShape::Cone;
  cone->shapeAngle = 20;
  cone->shapeRadius = 0.5f;
  cone->startSpeed = 2;
  cone->bursts = {{0, 200}};
  cone->Play();
  ParticleEffect* sphere = MakeEffect("Sphere");
  sphere->shape = ParticleShape::Sphere;
  sphere->shapeRadius = 2;
  sphere->startSpeed = 0;
  sphere->bursts = {{0, 200}};
  sphere->Play();
  ParticleEffect* falling = MakeEffect("Falling");
  falling->shape = ParticleShape::Point;
  falling->startSpeed = 0;
  falling->gravity = 1;
  falling->startSize = 0.3f;
  falling->startColor = {1, 0.5f, 0, 1};
  falling->endAlpha = 0;
  falling->startLifetime = 2;
  falling->bursts = {{0, 1}};
  falling->Play();
  // One step lets all three bursts out. The sphere's particles have no speed, so their positions
  // are still the points where they were born.
  engine.Step();

  // The cone opens along +Z, so the z part of a unit velocity is at least cos 20°, about 0.94, for
  // a direction within 20 degrees of the axis.
  float cosLimit = std::cos(20 * Mathf::Deg2Rad) - 1e-4f;
  for (auto& p : cone->Particles()) {
    EXPECT_GE(p.velocity.Normalized().z, cosLimit);
    EXPECT_NEAR(p.velocity.Magnitude(), 2.0f, 1e-3f);
  }
  float farthest = 0;
  for (auto& p : sphere->Particles()) farthest = std::max(farthest, p.position.Magnitude());
  EXPECT_LE(farthest, 2.0f + 1e-4f);
  EXPECT_GT(farthest, 1.5f) << "fills the sphere, not just its centre";

  // With the step above this makes 60. Gravity of 1 means 9.81 per second squared, so the speed is
  // 9.81 and the fall 0.5 x 9.81 = 4.905. Moving in whole steps puts the position off by about
  // 9.81 / 60 / 2 = 0.08, hence its wider tolerance of 0.15.
  engine.RunFrames(59);  // 1 s
  ASSERT_EQ(falling->ParticleCount(), 1);
  const Particle& p = falling->Particles()[0];
  EXPECT_NEAR(p.velocity.y, -9.81f, 0.01f);
  EXPECT_NEAR(p.position.y, -0.5f * 9.81f, 0.15f);
  std::vector<ParticleBillboard> boards;
  falling->CollectBillboards(boards);
  ASSERT_EQ(boards.size(), 1u);
  EXPECT_FLOAT_EQ(boards[0].size, 0.3f);
  EXPECT_NEAR(boards[0].color.a, 0.5f, 0.01f) << "half way through its life, half faded";
  EXPECT_FLOAT_EQ(boards[0].color.g, 0.5f);
}

TEST_F(ParticleTest, LocalParticlesFollowTheNodeAndWorldParticlesStay) {
  for (bool world : {false, true}) {
    SCOPED_TRACE(world ? "world" : "local");
    ParticleEffect* e = MakeEffect(world ? "World" : "Local");
    e->worldSpace = world;
    e->shape = ParticleShape::Point;
    e->startSpeed = 0;
    e->bursts = {{0, 1}};
    e->Play();
    engine.Step();
    // The node moves only after the particle was born at the origin: a local particle is carried
    // along to x = 5, a world one stays at 0.
    e->GetNode()->SetPosition({5, 0, 0});
    engine.Step();
    std::vector<ParticleBillboard> boards;
    ParticleWorld::Get().CollectBillboards(boards);
    Vector3 at = e->WorldPosition(e->Particles().at(0));
    EXPECT_NEAR(at.x, world ? 0.0f : 5.0f, 1e-4f);
    bool listed = false;
    // The shared list also holds the effect from the earlier round, so the particle is searched
    // for by its x instead of taken from index 0.
    for (auto& b : boards) listed |= std::fabs(b.position.x - at.x) < 1e-4f;
    EXPECT_TRUE(listed) << "the renderer's list has it where it is";
  }
}

// A flame grown from nothing by scaling its node: the drawn size and the emitter's
// reach follow the node's world scale (a parent's too), and at 0 nothing is drawn.
TEST_F(ParticleTest, SizesAndShapeFollowTheWorldScaleAndScaleZeroDrawsNothing) {
  struct Case {
    const char* name;
    bool world;
    float parentScale, scale;
  };
  const Case cases[] = {
      {"local, unscaled", false, 1, 1},    {"local, doubled", false, 1, 2},
      {"local, by the parent", false, 0.5f, 1}, {"local, at zero", false, 1, 0},
      {"world, doubled", true, 1, 2},      {"world, by the parent", true, 0.5f, 1},
      {"world, at zero", true, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Node* parent = engine.CreateNode(std::string(c.name) + " parent");
    parent->SetLocalScale(Vector3::One() * c.parentScale);
    ParticleEffect* e = MakeEffect(c.name);
    e->GetNode()->SetParent(parent, false);
    e->GetNode()->SetLocalScale(Vector3::One() * c.scale);
    e->worldSpace = c.world;
    e->shape = ParticleShape::Sphere;
    e->shapeRadius = 1;
    e->startSpeed = 0;
    e->startSize = 0.4f;
    e->bursts = {{0, 40}};
    e->Play();
    engine.Step();
    ASSERT_EQ(e->ParticleCount(), 40) << "it still emits";
    std::vector<ParticleBillboard> boards;
    e->CollectBillboards(boards);
    // Parent and own scale multiply: 0.5 x 1 draws a particle of size 0.4 at 0.2 and shrinks the
    // sphere of radius 1 to 0.5.
    float scale = c.parentScale * c.scale;
    // At zero scale the 40 particles exist and were counted above; only their billboards are left
    // out.
    if (scale == 0) {
      EXPECT_TRUE(boards.empty());
      std::vector<ParticleBillboard> all;
      ParticleWorld::Get().CollectBillboards(all);
      for (auto& b : all) EXPECT_GT(b.size, 0.0f) << "the renderer's list holds nothing of size 0";
      e->GetNode()->SetActive(false);
      continue;
    }
    ASSERT_EQ(boards.size(), 40u);
    float farthest = 0;
    for (auto& b : boards) {
      EXPECT_NEAR(b.size, 0.4f * scale, 1e-5f);
      farthest = std::max(farthest, (b.position - e->GetNode()->Position()).Magnitude());
    }
    EXPECT_LE(farthest, scale + 1e-4f) << "inside the scaled sphere";
    EXPECT_GT(farthest, 0.6f * scale) << "and filling it";
    // Switched off so that this row's particles do not linger in the shared list while later rows
    // read it.
    e->GetNode()->SetActive(false);
  }
}

TEST_F(ParticleTest, ALocalEffectGrownFromZeroShowsItsParticlesAtTheNewSize) {
  ParticleEffect* e = MakeEffect("Flame");
  e->GetNode()->SetLocalScale(Vector3::Zero());
  e->shape = ParticleShape::Point;
  e->startSpeed = 0;
  e->startSize = 0.5f;
  e->bursts = {{0, 3}};
  e->Play();
  engine.Step();
  std::vector<ParticleBillboard> boards;
  ParticleWorld::Get().CollectBillboards(boards);
  EXPECT_TRUE(boards.empty());
  // No step runs between the change of scale and the second collection, so the scale must be
  // applied when billboards are collected, not stored at birth: 0.5 x 0.5 = 0.25.
  e->GetNode()->SetLocalScale(Vector3::One() * 0.5f);
  ParticleWorld::Get().CollectBillboards(boards);
  ASSERT_EQ(boards.size(), 3u);
  EXPECT_FLOAT_EQ(boards[0].size, 0.25f);
}

// Runs a separate engine with the given seed next to the fixture's and returns the particle
// positions in order. nextDraw is taken from the game's random stream at the end, so a single game
// draw used up by the effect would shift it. Without the effect, no frames are run either.
std::vector<Vector3> RunSeeded(uint64_t seed, bool withEffect, int& nextDraw) {
  Engine engine(nullptr, seed);
  std::vector<Vector3> positions;
  if (withEffect) {
    auto* e = engine.CreateNode("Seeded")->AddComponent<ParticleEffect>();
    e->shape = ParticleShape::Sphere;
    e->emissionRate = 30;
    engine.RunFrames(30);
    for (auto& p : e->Particles()) positions.push_back(p.position);
  }
  nextDraw = Random::Range(0, 1 << 30);
  return positions;
}

TEST_F(ParticleTest, SameSeedRepeatsExactlyAndEffectsLeaveTheGameDrawsAlone) {
  int drawA = 0, drawB = 0, drawC = 0, drawNone = 0;
  auto a = RunSeeded(42, true, drawA);
  auto b = RunSeeded(42, true, drawB);
  auto c = RunSeeded(43, true, drawC);
  RunSeeded(42, false, drawNone);
  // 30 particles a second over 30 frames give 15. Both runs with seed 42 must match exactly,
  // without a tolerance, and seed 43 must differ, or equal results would prove nothing about the
  // seed.
  ASSERT_EQ(a.size(), 15u);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  EXPECT_EQ(drawA, drawNone) << "playing particles does not move the game's random stream";
}

TEST_F(ParticleTest, ConfettiTakesColoursFromTheListAndSpinsTumblesAndSlows) {
  const std::vector<Color> palette = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
  ParticleEffect* e = MakeEffect("Confetti");
  e->shape = ParticleShape::Point;
  e->startSpeed = 4;
  e->startColors = palette;
  e->startRotation = 360;
  e->angularSpeed = 720;
  e->tumbleSpeed = 900;
  e->drag = 2;
  e->aspect = 0.5f;
  e->endAlpha = 0;
  e->startLifetime = 2;
  e->bursts = {{0, 300}};
  e->Play();
  engine.Step();

  std::vector<int> seen(palette.size(), 0);
  bool spins = false;
  for (auto& p : e->Particles()) {
    // Compared through baseColor, the colour as picked, because the drawn colour fades towards
    // endAlpha.
    auto it = std::find(palette.begin(), palette.end(), p.baseColor);
    ASSERT_NE(it, palette.end()) << "every flake is one of the list's colours";
    ++seen[static_cast<size_t>(it - palette.begin())];
    if (p.angularVelocity != 0) spins = true;
  }
  // An even share would be 100 of the 300 flakes; 50 leaves room for chance and still catches a
  // colour that is hardly picked.
  for (size_t i = 0; i < palette.size(); ++i) EXPECT_GT(seen[i], 50) << "colour " << i << " is drawn its share";
  EXPECT_TRUE(spins);

  // Copied, not referenced, so it keeps the values from before the run. Index 0 is still the same
  // flake afterwards, as all 300 were born together and live 2 s.
  const Particle first = e->Particles()[0];
  engine.RunFrames(30);  // half a second
  const Particle& later = e->Particles()[0];
  EXPECT_NEAR(later.rotation - first.rotation, first.angularVelocity * 0.5f, 1.0f);
  // The flake has moved for 31 steps since Play, hence the extra 1/60 s: 4 x exp(-2 x 0.517) is
  // about 1.42. The rotation above needs only the 0.5 s between the two readings.
  EXPECT_NEAR(later.velocity.Magnitude(), 4 * std::exp(-2 * (0.5f + 1 / 60.0f)), 0.05f)
      << "drag takes a share of the speed each second";
  EXPECT_NE(later.tumble, first.tumble);

  std::vector<ParticleBillboard> boards;
  e->CollectBillboards(boards);
  ASSERT_FALSE(boards.empty());
  for (auto& b : boards) {
    EXPECT_FLOAT_EQ(b.aspect, 0.5f);
    // Tumbling narrows the drawn width, but even an edge-on flake keeps at least 0.15 of it.
    EXPECT_GE(b.width, 0.15f);
    EXPECT_LE(b.width, 1.0f);
  }
  EXPECT_NEAR(boards[0].color.a, 1 - (0.5f + 1 / 60.0f) / 2, 0.02f) << "a listed colour fades like the single one";
}

TEST_F(ParticleTest, TumblingFlakesAreBrightFaceOnAndDarkerTurnedAwayOrBackFirst) {
  struct Case {
    const char* name;
    float tumble;
    float shade;  // of the flake's own colour
  };
  // The first three shades fit 0.55 + 0.45 x |cos tumble|: 60 degrees gives 0.55 + 0.225 = 0.775,
  // and 80 gives 0.6281. At 180 the flake is flat to the view again, but its back is drawn at
  // 0.85.
  const Case cases[] = {
      {"face on", 0, 1},
      {"half turned", 60, 0.775f},
      {"nearly edge on", 80, 0.6281f},
      {"back face on", 180, 0.85f},
  };
  ParticleEffect* e = MakeEffect("Flake");
  e->shape = ParticleShape::Point;
  e->startSpeed = 0;
  e->tumbleSpeed = 1;
  e->startLifetime = 10;
  e->startColor = {0.8f, 0.4f, 0.2f, 1};
  e->bursts = {{0, 1}};
  e->Play();
  engine.Step();
  ASSERT_EQ(e->Particles().size(), 1u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Particles() is read-only, so the cast lets the test set an exact angle instead of waiting
    // for the tumble to reach it. No step runs in the loop, so the angle and colour set here are
    // what the billboard is built from.
    Particle& p = const_cast<Particle&>(e->Particles()[0]);
    p.tumble = c.tumble;
    p.color = {0.8f, 0.4f, 0.2f, 1};
    std::vector<ParticleBillboard> boards;
    e->CollectBillboards(boards);
    ASSERT_EQ(boards.size(), 1u);
    EXPECT_NEAR(boards[0].color.r, 0.8f * c.shade, 1e-4f);
    EXPECT_NEAR(boards[0].color.b, 0.2f * c.shade, 1e-4f);
    EXPECT_FLOAT_EQ(boards[0].color.a, 1) << "shading leaves the fade alone";
  }
}

TEST_F(ParticleTest, BillboardCornersFollowSizeAspectWidthAndRotation) {
  struct Case {
    const char* name;
    float rotation, aspect, width;
    Vector3 topRight;  // of a billboard 2 across at the origin, camera right +X, up +Y
  };
  // Half of size 2 is 1, so width scales the corner's x and aspect its y. In the quarter turn the
  // unrotated corner (1, 0.5) goes anticlockwise by 90 degrees to (-0.5, 1).
  const Case cases[] = {
      {"upright square", 0, 1, 1, {1, 1, 0}},
      {"strip", 0, 0.5f, 1, {1, 0.5f, 0}},
      {"edge on", 0, 1, 0.25f, {0.25f, 1, 0}},
      {"quarter turn", 90, 0.5f, 1, {-0.5f, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ParticleBillboard b;
    b.size = 2;
    b.rotation = c.rotation;
    b.aspect = c.aspect;
    b.width = c.width;
    Vector3 corners[4];
    b.Corners({1, 0, 0}, {0, 1, 0}, corners);
    EXPECT_NEAR(corners[2].x, c.topRight.x, 1e-5f);
    EXPECT_NEAR(corners[2].y, c.topRight.y, 1e-5f);
    // Corner 0 lies diagonally opposite corner 2, so a centred quad has it at the negated
    // position, whatever the rotation.
    EXPECT_NEAR(corners[0].x, -c.topRight.x, 1e-5f) << "the quad is centred on the particle";
    EXPECT_NEAR(corners[0].y, -c.topRight.y, 1e-5f);
  }
}

TEST_F(ParticleTest, EmitThrowsOneBurstNowAndTheStopActionFollows) {
  ParticleEffect* e = MakeEffect("Pop");
  auto* counter = e->GetNode()->AddComponent<StopCounter>();
  e->stopAction = ParticleStopAction::Callback;
  e->startLifetime = 0.5f;
  e->maxParticles = 20;
  e->Emit(12);
  EXPECT_EQ(e->ParticleCount(), 12) << "at once, not at the next step";
  EXPECT_FALSE(e->IsEmitting()) << "a burst is not a cycle";
  // Only 8 of these 12 fit under the cap of 20; the rest are dropped.
  e->Emit(12);
  EXPECT_EQ(e->ParticleCount(), 20) << "the cap holds";
  // The particles live 30 frames, so 40 see the last one out. Two bursts that overlap end in one
  // stop, and it is reported although Play was never called.
  engine.RunFrames(40);
  EXPECT_EQ(e->ParticleCount(), 0);
  EXPECT_EQ(counter->stopped, 1);
  e->GetNode()->SetActive(false);
  e->Emit(5);
  EXPECT_EQ(e->ParticleCount(), 0) << "an inactive effect throws nothing";
}

TEST_F(ParticleTest, ValidationFlagsSettingsThatCannotPlay) {
  ParticleEffect* e = MakeEffect("Bad");
  e->duration = 0;
  e->startLifetime = -1;
  e->bursts = {{2, 1}};
  e->drag = -1;
  e->aspect = 0;
  ValidationReport report;
  e->Validate(report);
  // One fault for each of the five settings: no duration, a negative lifetime, a burst at 2 s in a
  // cycle of 0 s, negative drag and an aspect of 0. One bad value must not hide the others.
  EXPECT_EQ(report.Faults().size(), 5u);
  ParticleEffect* good = MakeEffect("Good");
  ValidationReport ok;
  // The silent effect from MakeEffect, with rate 0 and no bursts, counts as valid: emitting
  // nothing by itself is no fault.
  good->Validate(ok);
  EXPECT_TRUE(ok.Ok());
}

}  // namespace
