// Sprites by name, scene fields of UI components, and validation.

#include <gtest/gtest.h>

#include "engine/data/Validation.h"
#include "engine/ui/Toggle.h"
#include "ui/UiTestScene.h"

using namespace hf;

namespace {

// The four numbers are x, y, width and height in texels, and UvRect divides them by the texture's
// size. On this 8 x 8 texture, 2,4,4,2 becomes 2/8, 4/8, 4/8 and 2/8.
TEST(Sprites, WholeTexturesAndRectanglesOfThem) {
  std::string error;
  auto whole = LoadSprite("gen:solid:#ff0000@8", error);
  ASSERT_NE(whole, nullptr) << error;
  EXPECT_EQ(whole->UvRect(), (UiRect{0, 0, 1, 1}));
  // The colour's '#' is not a rectangle; the last '#' with four numbers is.
  auto part = LoadSprite("gen:solid:#00ff00@8#2,4,4,2", error);
  ASSERT_NE(part, nullptr) << error;
  EXPECT_EQ(part->rect, (UiRect{2, 4, 4, 2}));
  EXPECT_EQ(part->UvRect(), (UiRect{0.25f, 0.5f, 0.5f, 0.25f}));
}

// A failed load returns null and puts a one-line reason in the error string. A rectangle must lie
// wholly on the texture, so 4,4,8,8 fails because 4 + 8 = 12 exceeds 8. A zero width is refused
// with the same kind of message, and a name that can't be loaded is repeated in its error.
TEST(Sprites, BadNamesSayWhatIsWrong) {
  struct Case {
    const char* name;
    const char* says;
  };
  for (const Case& c : std::vector<Case>{{"gen:solid:#ff0000@8#1,2,x,4", "bad rectangle"},
                                         {"gen:solid:#ff0000@8#4,4,8,8", "outside the 8 x 8 texture"},
                                         {"gen:solid:#ff0000@8#0,0,0,2", "outside"},
                                         {"icons/none.png", "icons/none.png"}}) {
    std::string error;
    EXPECT_EQ(LoadSprite(c.name, error), nullptr) << c.name;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.name << " gave: " << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
  }
}

// Reads a component's declared fields from JSON as a scene file would.
bool ReadFields(Component& c, const Json& j, std::string& error) {
  // The field list is looked up from the component object itself, so one helper serves images,
  // rectangles and canvases alike. An unregistered type fails here, before anything is written to
  // the component.
  const ComponentType* type = ComponentRegistry::Instance().Of(c);
  if (!type) {
    error = "not registered";
    return false;
  }
  ReadContext ctx;
  bool ok = ReadMembers(type->fields, &c, j, ctx);
  // The caller's string is overwritten on success as well, so one string can be reused for several
  // reads without keeping an old message.
  error = ctx.error;
  return ok;
}

TEST(UiFields, ScenesSetUiComponentsByName) {
  Engine engine;
  Canvas* canvas = hftest::MakeCanvas(engine, "Canvas");
  Image* image = hftest::AddImage(canvas->GetNode(), "Active", {0, 0}, {100, 100});
  std::string error;
  // Enum fields are given by their names and the colour as hex digits with alpha last: 80 is 128
  // of 255, which is the alpha checked below.
  ASSERT_TRUE(ReadFields(*image,
                         Json::parse(R"({"sprite": "gen:solid:#336699", "color": "#ffffff80", "imageType": "Filled",
                                         "fillMethod": "Vertical", "fillOrigin": 0, "fillAmount": 0.25,
                                         "raycastTarget": false})"),
                         error))
      << error;
  EXPECT_EQ(image->Type(), ImageType::Filled);
  EXPECT_EQ(image->fillMethod, FillMethod::Vertical);
  EXPECT_FLOAT_EQ(image->FillAmount(), 0.25f);
  EXPECT_FALSE(image->RaycastTarget());
  ASSERT_NE(image->GetSprite(), nullptr);
  EXPECT_NEAR(image->GetAlpha(), 128.0f / 255.0f, 1e-4f);

  RectTransform* rt = image->GetRectTransform();
  // The anchors span the canvas from left to right, so the width is 1080 + 0, while both y anchors
  // are 0 and the height is just the 120 of sizeDelta.
  ASSERT_TRUE(ReadFields(*rt, Json::parse(R"({"anchorMin": [0, 0], "anchorMax": [1, 0], "sizeDelta": [0, 120]})"),
                         error))
      << error;
  EXPECT_EQ(rt->Size(), (Vector2{1080, 120}));

  // An unknown enum name makes the whole read fail, and the message has to name the field so that
  // a scene's author can find it.
  EXPECT_FALSE(ReadFields(*image, Json::parse(R"({"fillMethod": "Spiral"})"), error));
  EXPECT_NE(error.find("fillMethod"), std::string::npos) << error;
  EXPECT_FALSE(ReadFields(*canvas, Json::parse(R"({"renderMode": "Overlay"})"), error));
  EXPECT_NE(error.find("renderMode"), std::string::npos) << error;
}

// The group sits on the parent, outside the node being copied, so the copy's reference must still
// point at the original group rather than at a duplicate or at nothing.
TEST(UiFields, CopiesOfATemplateKeepTheirFieldsAndGroup) {
  Engine engine;
  Canvas* canvas = hftest::MakeCanvas(engine, "Canvas");
  Node* content = hftest::AddRect(canvas->GetNode(), "Content", {})->GetNode();
  auto* group = content->AddComponent<ToggleGroup>();
  Node* item = hftest::AddImage(content, "Item", {50, 0}, {80, 80})->GetNode();
  auto* toggle = item->AddComponent<Toggle>();
  toggle->SetGroup(group);
  toggle->SetIsOn(true);

  Node* copy = Instantiate(item, content);
  auto* copied = copy->GetComponent<Toggle>();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->Group(), group);
  EXPECT_EQ(RectTransform::Of(copy)->AnchoredPosition(), (Vector2{50, 0}));
  // Copying carries the on state over without switching the original off, so for now both toggles
  // of the group are on.
  EXPECT_EQ(group->ActiveToggles().size(), 2u);
  EXPECT_TRUE(copied->IsOn()) << "the state is copied too";
  // The copy is already on, so it's first turned off quietly; SetIsOn(true) is then a real change,
  // and it makes the group turn the original off.
  copied->SetIsOnWithoutNotify(false);
  copied->SetIsOn(true);
  EXPECT_FALSE(toggle->IsOn()) << "the copy plays by the same group's rules";
}

// Each case builds its own node under a distinct name and validates only the component it returns,
// so nodes left on the shared canvas by earlier cases add no faults. The expected text starts with
// the node's path from the root, followed by the component type and the problem.
TEST(UiValidation, SceneFaultsNameTheNodeAndTheProblem) {
  Engine engine;
  Canvas* canvas = hftest::MakeCanvas(engine, "Canvas");
  struct Case {
    const char* what;
    std::function<Component*()> build;
    const char* fault;  // empty: no fault
  };
  std::vector<Case> cases{
      {"a filled image with a fill origin its method lacks",
       [&]() -> Component* {
         Image* im = hftest::AddImage(canvas->GetNode(), "Ring", {0, 0}, {100, 100});
         im->SetType(ImageType::Filled);
         // The range of origins depends on the fill method: 3 is too high for the method a new
         // image starts with, which allows 0 to 1, but it's accepted for Radial90 in the next
         // case.
         im->SetFillOrigin(3);
         return im;
       },
       "/Canvas/Ring: Image: fillOrigin 3 is outside 0..1"},
      {"the same origin for a radial fill",
       [&]() -> Component* {
         Image* im = hftest::AddImage(canvas->GetNode(), "Dial", {0, 0}, {100, 100});
         im->SetType(ImageType::Filled);
         im->SetFillMethod(FillMethod::Radial90);
         im->SetFillOrigin(3);
         return im;
       },
       ""},
      {"an image outside any canvas",
       [&]() -> Component* {
         // This node is created as a root, with no canvas above it. It does get a RectTransform,
         // so the missing canvas is the one fault left to report.
         Node* n = engine.CreateNode("Loose");
         n->AddComponent<RectTransform>();
         return n->AddComponent<Image>();
       },
       "/Loose: Image: not inside a Canvas"},
      {"an image without a rectangle",
       [&]() -> Component* { return canvas->GetNode()->CreateChild("Bare")->AddComponent<Image>(); },
       "/Canvas/Bare: Image: the node has no RectTransform"},
      {"a button with nothing to press",
       [&]() -> Component* {
         return hftest::AddRect(canvas->GetNode(), "Empty", {})->GetNode()->AddComponent<Button>();
       },
       "/Canvas/Empty: Button: nothing on the node or below it is a ray-cast target"},
      {"a button whose child image catches the pointer",
       [&]() -> Component* {
         Node* n = hftest::AddRect(canvas->GetNode(), "Framed", {})->GetNode();
         // The image keeps its default settings, so this case also relies on new images being
         // ray-cast targets.
         hftest::AddImage(n, "Face", {0, 0}, {10, 10});
         return n->AddComponent<Button>();
       },
       ""},
  };
  for (auto& c : cases) {
    // A fresh report for each case keeps the count of faults at exactly one.
    ValidationReport report;
    report.file = "level.json";
    c.build()->Validate(report);
    if (!*c.fault) {
      EXPECT_TRUE(report.Ok()) << c.what << ": " << (report.Ok() ? "" : report.Faults()[0]);
      continue;
    }
    // The assertion ends the test if the count is wrong, so indexing the first fault below can't
    // read from an empty list.
    ASSERT_EQ(report.Faults().size(), 1u) << c.what;
    EXPECT_NE(report.Faults()[0].find(c.fault), std::string::npos) << c.what << ": " << report.Faults()[0];
  }
}

}  // namespace
