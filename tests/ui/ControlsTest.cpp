/*
 * Taps, presses and drags buttons, toggles and sliders at screen points and checks the events and
 * states that follow. The fixture builds a canvas in which a control placed at (0, 0) lies under
 * kCentre and one unit is one pixel, so pointer positions follow from the layout by addition.
 * Input goes through the press, release and move helpers, and handlers write what they hear to a
 * counter or a list. The toggle and switch fixtures extend the first one, adding a shared group or
 * a full sliding switch.
 */
#include <gtest/gtest.h>

#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleSwitch.h"
#include "ui/UiTestScene.h"

using namespace hf;
using hftest::AddButton;
using hftest::AddImage;
using hftest::AddRect;
using hftest::MakeCanvas;
using hftest::Press;
using hftest::Release;
using hftest::Tap;

namespace {

const Vector2 kCentre{540, 960};

class Controls : public ::testing::Test {
 protected:
  Engine engine;
  // Members are built in declaration order, so the engine must stay above the canvas, and the
  // canvas above root.
  Canvas* canvas = MakeCanvas(engine, "Canvas");
  Node* root = canvas->GetNode();
  int clicks = 0;
  Button* MakeCountedButton(Node* parent, const std::string& name) {
    Button* b = AddButton(parent, name, {0, 0}, {200, 100});
    b->onClick.Add([this] { ++clicks; });
    return b;
  }
};

TEST_F(Controls, PressAndReleaseOverTheButtonIsOneClick) {
  MakeCountedButton(root, "Play");
  Press(engine, kCentre);
  EXPECT_EQ(clicks, 0) << "the press alone is no click";
  EXPECT_NE(UiSystem::Get().PressedControl(), nullptr);
  Release(engine, kCentre + Vector2{50, 20});  // still over the button
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(UiSystem::Get().PressedControl(), nullptr);
}

TEST_F(Controls, ReleasingElsewhereIsNoClick) {
  Button* b = MakeCountedButton(root, "Play");
  // Adds 100 rather than 1, so a stray click here can be told from one on the first button.
  AddButton(root, "Other", {0, 400}, {200, 100})->onClick.Add([this] { clicks += 100; });
  Press(engine, kCentre);
  Release(engine, {540, 1360});  // over the other button
  Press(engine, kCentre);
  Release(engine, {20, 20});  // over nothing
  EXPECT_EQ(clicks, 0);
  // Pressing outside and releasing over it is no click either.
  Press(engine, {20, 20});
  Release(engine, kCentre);
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(b->IsPressed());
}

TEST_F(Controls, WhatStopsAClick) {
  struct Case {
    const char* what;
    std::function<void(Button*)> change;
    int clicks;
  };
  // A cover is added after the button under the same parent, so it lies in front. Alpha 0 neither
  // disables a button nor lets a press through an image; interactable and raycastTarget decide
  // that.
  std::vector<Case> cases{
      {"nothing", [](Button*) {}, 1},
      {"the button is not interactable", [](Button* b) { b->SetInteractable(false); }, 0},
      {"a non-interactable group above it",
       [](Button* b) { b->GetNode()->Parent()->AddComponent<CanvasGroup>()->interactable = false; }, 0},
      {"a transparent group above it (still usable)",
       [](Button* b) { b->GetNode()->Parent()->AddComponent<CanvasGroup>()->alpha = 0; }, 1},
      {"an image in front of it",
       [](Button* b) { hftest::AddImage(b->GetNode()->Parent(), "Cover", {0, 0}, {1000, 1000}); }, 0},
      {"a see-through image in front of it",
       [](Button* b) { hftest::AddImage(b->GetNode()->Parent(), "Cover", {0, 0}, {1000, 1000})->SetAlpha(0); }, 0},
      {"a front image that is no ray-cast target",
       [](Button* b) { hftest::AddImage(b->GetNode()->Parent(), "Cover", {0, 0}, {1000, 1000})->raycastTarget = false; },
       1},
  };
  for (auto& c : cases) {
    // Anchors (0, 0) to (1, 1) with no extra size stretch the panel over the canvas. The case
    // changes reach the panel as the button's parent, so a group or cover put there goes away with
    // it.
    Node* panel = AddRect(root, "Panel", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}})->GetNode();
    Button* b = MakeCountedButton(panel, "Button");
    c.change(b);
    clicks = 0;
    Tap(engine, kCentre);
    EXPECT_EQ(clicks, c.clicks) << c.what;
    engine.Destroy(panel);
    engine.Step();
  }
}

TEST_F(Controls, ALabelOnAButtonPassesThePressToTheButton) {
  Button* b = MakeCountedButton(root, "Next");
  Node* label = AddRect(b->GetNode(), "Label", {})->GetNode();
  label->AddComponent<Text>()->SetText("Next");
  Tap(engine, kCentre);
  EXPECT_EQ(clicks, 1);
}

TEST_F(Controls, BecomingNonInteractableDuringThePressCancelsTheClick) {
  Button* b = MakeCountedButton(root, "Next");
  Press(engine, kCentre);
  // The press has already been accepted here, so checking interactable at press time alone would
  // let the click through.
  b->SetInteractable(false);
  Release(engine, kCentre);
  EXPECT_EQ(clicks, 0);
}

TEST_F(Controls, AHandlerMayRemoveItselfAndAddAnotherDuringTheClick) {
  Button* b = AddButton(root, "Once", {0, 0}, {200, 100});
  std::vector<std::string> calls;
  int first = 0;
  // Add returns the id that Remove takes. The handler captures first by reference because the id
  // is known only after Add returns. It also goes on using its captures after removing itself, so
  // the event must keep the running handler alive until it returns.
  first = b->onClick.Add([&] {
    calls.push_back("first");
    b->onClick.Remove(first);
    b->onClick.Add([&] { calls.push_back("added"); });
  });
  b->onClick.Add([&] { calls.push_back("second"); });
  b->Click();
  b->Click();
  // The first click runs first and second; the handler added meanwhile waits for the next click,
  // where it comes last.
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "second", "added"}));
}

// A game-side component whose operation scenes bind to a button.
class Menu : public Component {
  HF_COMPONENT(Menu, Component)
 public:
  int nexts = 0;
  void GoNext() { ++nexts; }
};
// Lists GoNext under its name, which the calls in the next test look up as a string.
HF_SCENE_METHODS(Menu, GoNext)

TEST_F(Controls, SceneBoundCallsRunAfterTheCodeHandlersAndBadOnesAreReportedOnce) {
  Node* menuNode = engine.CreateNode("Menu");
  auto* menu = menuNode->AddComponent<Menu>();
  Button* b = MakeCountedButton(root, "Next");
  std::vector<std::string> order;
  // Notes how far the scene calls have got when the code handler runs: 0 at the first tap, 2 at
  // the second, as each tap makes two good calls after it.
  b->onClick.Add([&] { order.push_back("code " + std::to_string(menu->nexts)); });
  b->onClickCalls.push_back({menuNode, "Menu", "GoNext"});
  b->onClickCalls.push_back({menuNode, "", "GoNext"});  // the component found by its operation
  b->onClickCalls.push_back({menuNode, "Menu", "Missing"});
  b->onClickCalls.push_back({nullptr, "Menu", "GoNext"});
  hftest::ErrorCapture errors;
  Tap(engine, kCentre);
  Tap(engine, kCentre);
  EXPECT_EQ(menu->nexts, 4);
  EXPECT_EQ(order, (std::vector<std::string>{"code 0", "code 2"}));
  ASSERT_EQ(errors.lines.size(), 2u) << "each bad call is reported once";
  EXPECT_NE(errors.lines[0].find("/Canvas/Next"), std::string::npos) << errors.lines[0];
  EXPECT_NE(errors.lines[0].find("Menu.Missing"), std::string::npos) << errors.lines[0];
  EXPECT_NE(errors.lines[1].find("target"), std::string::npos) << errors.lines[1];
}

// --- toggles

class Toggles : public Controls {
 protected:
  ToggleGroup* group = root->AddComponent<ToggleGroup>();
  std::vector<std::string> changes;
  Toggle* MakeToggle(const std::string& name, float x, bool on) {
    Node* n = AddImage(root, name, {x, 0}, {100, 100})->GetNode();
    auto* t = n->AddComponent<Toggle>();
    // The state is set before joining the group and before the recorder is added, so a test can
    // begin with two toggles on and setup leaves no entry in changes.
    t->SetIsOnWithoutNotify(on);
    t->SetGroup(group);
    t->onValueChanged.Add([this, name](bool v) { changes.push_back(name + (v ? " on" : " off")); });
    return t;
  }
  Vector2 At(float x) const { return kCentre + Vector2{x, 0}; }
};

TEST_F(Toggles, TurningOneOnTurnsTheOthersOffFirst) {
  Toggle* a = MakeToggle("A", -200, true);
  Toggle* b = MakeToggle("B", 0, false);
  Toggle* c = MakeToggle("C", 200, false);
  Tap(engine, At(0));
  EXPECT_EQ(changes, (std::vector<std::string>{"A off", "B on"}));
  EXPECT_FALSE(a->IsOn());
  EXPECT_TRUE(b->IsOn());
  c->SetIsOn(true);
  EXPECT_EQ(group->ActiveTogglesOn(), (std::vector<Toggle*>{c}));
}

TEST_F(Toggles, TheLastOneOnStaysOnUnlessTheGroupAllowsAllOff) {
  Toggle* a = MakeToggle("A", -200, true);
  MakeToggle("B", 0, false);
  Tap(engine, At(-200));
  // Refused without a notification, just like the tap: A is the one toggle on in the group.
  a->SetIsOn(false);
  EXPECT_TRUE(a->IsOn());
  EXPECT_TRUE(changes.empty());

  group->SetAllowSwitchOff(true);
  Tap(engine, At(-200));
  EXPECT_FALSE(a->IsOn());
  EXPECT_FALSE(group->AnyTogglesOn());
  EXPECT_EQ(changes, (std::vector<std::string>{"A off"}));
}

TEST_F(Toggles, AGraphicWithACanvasGroupHidesWithItsLabels) {
  // A settings switch: green with "On" written on it, grey "Off" beneath.
  Toggle* t = MakeToggle("Switch", 0, true);
  // Out of the group, or the lone toggle that is on could not be switched off.
  t->SetGroup(nullptr);
  Image* mark = AddImage(t->GetNode(), "Checkmark", {0, 0}, {100, 100});
  auto* group = mark->GetNode()->AddComponent<CanvasGroup>();
  t->graphic = mark;
  t->SetIsOn(false);
  // The fade goes to the CanvasGroup on the graphic, so labels placed under it fade along with the
  // image.
  EXPECT_FLOAT_EQ(group->alpha, 0);
  t->SetIsOn(true);
  EXPECT_FLOAT_EQ(group->alpha, 1);
}

TEST_F(Toggles, ClearingTheGroupIsAlwaysAllowed) {
  MakeToggle("A", -200, true);
  // Goes past the rule that keeps one toggle on, but still raises the off event.
  group->SetAllTogglesOff();
  EXPECT_FALSE(group->AnyTogglesOn());
  EXPECT_EQ(changes, (std::vector<std::string>{"A off"}));
}

TEST_F(Toggles, OnlyTogglesOnActiveNodesTakePart) {
  Toggle* a = MakeToggle("A", -200, true);
  Toggle* b = MakeToggle("B", 0, false);
  a->GetNode()->SetActive(false);
  b->SetIsOn(true);
  EXPECT_TRUE(a->IsOn()) << "a hidden toggle keeps its state";
  b->SetIsOn(false);
  EXPECT_TRUE(b->IsOn()) << "the hidden one does not count as on";
}

TEST_F(Toggles, AGroupStartsWithExactlyOneOn) {
  Toggle* a = MakeToggle("A", -200, false);
  Toggle* b = MakeToggle("B", 0, true);
  Toggle* c = MakeToggle("C", 200, true);
  // B and C both start on; the first frame keeps B, the earlier one, and silently clears C.
  engine.Step();
  EXPECT_FALSE(a->IsOn());
  EXPECT_TRUE(b->IsOn());
  EXPECT_FALSE(c->IsOn());
  EXPECT_TRUE(changes.empty()) << "settling the start state raises nothing";
}

TEST_F(Toggles, WithoutAGroupAClickFlipsAndTheCheckmarkFollows) {
  Toggle* t = MakeToggle("Music", 0, true);
  t->SetGroup(nullptr);
  Image* check = AddImage(t->GetNode(), "Check", {0, 0}, {50, 50});
  t->graphic = check;
  Tap(engine, At(0));
  EXPECT_FALSE(t->IsOn());
  EXPECT_EQ(check->OwnerAlpha(), 0);
  Tap(engine, At(0));
  EXPECT_TRUE(t->IsOn());
  EXPECT_EQ(check->OwnerAlpha(), 1);
  EXPECT_EQ(changes, (std::vector<std::string>{"Music off", "Music on"}));
}

// --- sliders

TEST_F(Controls, ASliderFollowsThePressAndTheDrag) {
  // A 400-wide track at the centre with a fill that stretches to the value.
  Node* sliderNode = AddImage(root, "Slider", {0, 0}, {400, 40})->GetNode();
  auto* slider = sliderNode->AddComponent<Slider>();
  // The anchors start at zero width on the left edge. The slider moves anchorMax.x to the value,
  // so the width is 400 times the value: 200 at 0.5.
  RectTransform* fill = AddRect(sliderNode, "Fill", {{0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  slider->fillRect = fill;
  std::vector<float> seen;
  slider->onValueChanged.Add([&](float v) { seen.push_back(v); });
  const float left = 540 - 200;

  // The track runs from x 340 to 740, so 440 is 100 / 400 = 0.25, and the later 1240 is clamped to
  // 1.
  Press(engine, {left + 100, 960});
  EXPECT_NEAR(slider->Value(), 0.25f, 1e-4f);
  hftest::MoveTo(engine, {left + 300, 990});  // off the track vertically: still followed
  EXPECT_NEAR(slider->Value(), 0.75f, 1e-4f);
  hftest::MoveTo(engine, {left + 900, 960});
  EXPECT_EQ(slider->Value(), 1);
  Release(engine, {left + 900, 960});
  hftest::MoveTo(engine, {left, 960});
  EXPECT_EQ(slider->Value(), 1) << "no longer followed after the release";
  // Three pointer positions changed the value; the release at the same place and the move after it
  // add nothing.
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_EQ(fill->anchorMax.x, 1);
  EXPECT_NEAR(fill->ScreenRect().width, 400, 0.01f);

  slider->SetValue(0.5f);
  EXPECT_NEAR(fill->ScreenRect().width, 200, 0.01f) << "the fill stretches to the value";
}

TEST_F(Controls, SliderValuesKeepToTheirRange) {
  Node* n = AddImage(root, "Slider", {0, 0}, {400, 40})->GetNode();
  auto* s = n->AddComponent<Slider>();
  struct Case {
    float min, max;
    bool whole;
    SliderDirection dir;
    float pointerX;  // share of the track from its left edge
    float value;
  };
  // 0.3 along the track is x 460; right to left reads it as 1 - 0.3 = 0.7. With whole numbers 0.33
  // * 10 = 3.3 becomes 3. The vertical case presses at half height, so 2 + 0.5 * (4 - 2) = 3.
  for (const Case& c : std::vector<Case>{{0, 1, false, SliderDirection::LeftToRight, 0.3f, 0.3f},
                                         {0, 1, false, SliderDirection::RightToLeft, 0.3f, 0.7f},
                                         {0, 10, true, SliderDirection::LeftToRight, 0.33f, 3},
                                         // vertical: only the height counts, the track's middle here
                                         {2, 4, false, SliderDirection::BottomToTop, 0.9f, 3}}) {
    s->minValue = c.min;
    s->maxValue = c.max;
    s->wholeNumbers = c.whole;
    s->direction = c.dir;
    s->SetValue(c.min == 2 ? 3 : 0.5f);
    Tap(engine, {340 + 400 * c.pointerX, 960});
    EXPECT_NEAR(s->Value(), c.value, 1e-4f) << "min " << c.min << " max " << c.max << " at " << c.pointerX;
  }
  // The last case left the range at 2 to 4, so 99 is clamped to 4.
  s->SetValue(99);
  EXPECT_EQ(s->Value(), 4);
}

}  // namespace

namespace {

class SwitchTest : public Controls {
 protected:
  // A 200 x 100 track with an 80 x 80 knob: 10 units from the ends, so the knob travels 50 each way.
  Toggle* toggle = nullptr;
  ToggleSwitch* look = nullptr;
  RectTransform* knob = nullptr;
  Text* on = nullptr;
  Text* off = nullptr;
  // Everything the switch needs is set before the first frame, which puts the knob at the off end
  // without a slide.
  void SetUp() override {
    Image* track = AddImage(root, "Switch", {0, 0}, {200, 100});
    toggle = track->GetNode()->AddComponent<Toggle>();
    knob = AddImage(track->GetNode(), "Knob", {0, 0}, {80, 80})->GetRectTransform();
    on = AddRect(track->GetNode(), "On", {})->GetNode()->AddComponent<Text>();
    off = AddRect(track->GetNode(), "Off", {})->GetNode()->AddComponent<Text>();
    look = track->GetNode()->AddComponent<ToggleSwitch>();
    look->knob = knob;
    look->track = track;
    look->onLabel = on;
    look->offLabel = off;
    look->onColor = {0, 1, 0, 1};
    look->offColor = {0.5f, 0.5f, 0.5f, 1};
    look->seconds = 0.2f;
    engine.Step();
  }
  Color TrackColor() const { return look->track->GetColor(); }
};

TEST_F(SwitchTest, AClickSlidesTheKnobToTheOtherEndAndRecoloursTheTrack) {
  EXPECT_NEAR(knob->AnchoredPosition().x, -50, 1e-3f) << "off: at the left end";
  EXPECT_EQ(TrackColor(), look->offColor);
  EXPECT_EQ(off->OwnerAlpha(), 1);
  EXPECT_EQ(on->OwnerAlpha(), 0);

  Tap(engine, kCentre);
  ASSERT_TRUE(toggle->IsOn());
  // A slide of 0.2 s takes 12 frames, so just after the tap the knob is still between the ends.
  engine.Step();
  float x = knob->AnchoredPosition().x;
  EXPECT_GT(x, -50) << "on its way";
  EXPECT_LT(x, 50) << "not there in one frame";
  engine.RunSeconds(0.25);
  EXPECT_NEAR(knob->AnchoredPosition().x, 50, 1e-3f) << "on: at the right end";
  EXPECT_EQ(TrackColor(), look->onColor);
  EXPECT_EQ(on->OwnerAlpha(), 1);
  EXPECT_EQ(off->OwnerAlpha(), 0);

  Tap(engine, kCentre);
  engine.RunSeconds(0.25);
  EXPECT_NEAR(knob->AnchoredPosition().x, -50, 1e-3f) << "off again";
}

TEST_F(SwitchTest, AStateSetWhileHiddenShowsAtOnceWhenShown) {
  toggle->GetNode()->SetActive(false);
  // No event is raised, so the switch has to read the toggle's state when its node becomes active,
  // and no frame runs before the checks.
  toggle->SetIsOnWithoutNotify(true);
  toggle->GetNode()->SetActive(true);
  EXPECT_NEAR(knob->AnchoredPosition().x, 50, 1e-3f);
  EXPECT_EQ(TrackColor(), look->onColor);
}

}  // namespace
