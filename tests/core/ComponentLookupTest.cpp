// Components are found by their class's lookup id: a class is found through any
// base declared with HF_COMPONENT, classes without one and interfaces still by
// their real type, and a component on its way out is no longer found.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/data/ComponentRegistry.h"

namespace {

class Shape : public hf::Component {
  HF_COMPONENT(Shape, hf::Component)
};
class Square : public Shape {
  HF_COMPONENT(Square, Shape)
};
// No HF_COMPONENT of its own: it shares Square's id but is itself only found by its type.
class PlainSquare : public Square {};
class Marker {
 public:
  virtual ~Marker() = default;
};
class Tagged : public hf::Component, public Marker {
  HF_COMPONENT(Tagged, hf::Component)
};
class Other : public hf::Component {
  HF_COMPONENT(Other, hf::Component)
};
HF_REGISTER_COMPONENT(Square)

// What each lookup finds on a node holding `square` (a Square or a PlainSquare) and a Tagged.
class ComponentLookupTest : public ::testing::TestWithParam<bool> {};

TEST_P(ComponentLookupTest, ClassesAreFoundThroughTheirDeclaredBases) {
  hf::Engine engine;
  hf::Node* n = engine.CreateNode("N");
  bool plain = GetParam();
  Square* square = plain ? n->AddComponent<PlainSquare>() : n->AddComponent<Square>();
  auto* tagged = n->AddComponent<Tagged>();
  EXPECT_EQ(n->GetComponent<Shape>(), square);
  EXPECT_EQ(n->GetComponent<Square>(), square);
  EXPECT_EQ(n->GetComponent<PlainSquare>(), plain ? square : nullptr);
  EXPECT_EQ(n->GetComponent<Tagged>(), tagged);
  EXPECT_EQ(n->GetComponent<Marker>(), static_cast<Marker*>(tagged));
  EXPECT_EQ(n->GetComponent<Other>(), nullptr);
  EXPECT_EQ(n->GetComponent<hf::Component>(), square);
  EXPECT_EQ(n->GetComponents<hf::Component>().size(), 2u);
  EXPECT_EQ(n->GetComponents<Shape>().size(), 1u);
  EXPECT_EQ(square->GetComponent<Tagged>(), tagged) << "from a component of the same node";
}

INSTANTIATE_TEST_SUITE_P(Kinds, ComponentLookupTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "ClassWithoutItsOwnId" : "DeclaredClass");
                         });

TEST(ComponentLookup, AddedAndRemovedComponentsAreFoundOrNotAtOnce) {
  hf::Engine engine;
  hf::Node* root = engine.CreateNode("Root");
  hf::Node* child = root->CreateChild("Child");
  EXPECT_EQ(root->GetComponentInChildren<Other>(), nullptr);
  auto* other = child->AddComponent<Other>();
  EXPECT_EQ(root->GetComponentInChildren<Other>(), other);
  EXPECT_EQ(child->GetComponentInParent<Other>(), other);
  auto* square = root->AddComponent<Square>();
  EXPECT_EQ(child->GetComponentInParent<Shape>(), square);

  engine.Destroy(square);
  EXPECT_EQ(root->GetComponent<Shape>(), nullptr) << "going at the end of the frame, already not found";
  engine.Destroy(other);
  EXPECT_TRUE(root->GetComponentsInChildren<hf::Component>().empty());
  engine.Step();
  EXPECT_EQ(root->GetComponentInChildren<Other>(), nullptr);
  auto* again = child->AddComponent<Other>();
  EXPECT_EQ(root->GetComponentInChildren<Other>(), again);
}

TEST(ComponentLookup, RegistrationHandsOutTheClassIdAndEveryClassHasItsOwn) {
  const hf::ComponentType* t = hf::ComponentRegistry::Instance().Find("Square");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->classId, &Square::StaticClassId());
  EXPECT_NE(Square::StaticClassId().Id(), Shape::StaticClassId().Id());
  EXPECT_NE(Other::StaticClassId().Id(), Tagged::StaticClassId().Id());
  EXPECT_TRUE(Square::StaticClassId().IsA(Shape::StaticClassId()));
  EXPECT_FALSE(Shape::StaticClassId().IsA(Square::StaticClassId()));
  EXPECT_FALSE(Other::StaticClassId().IsA(Shape::StaticClassId()));
  EXPECT_TRUE(Other::StaticClassId().IsA(hf::Component::StaticClassId()));
}

}  // namespace
