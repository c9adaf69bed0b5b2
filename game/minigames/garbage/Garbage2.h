#pragma once
// The garbage sweep with pests: among the rubbish lie a pizza ("Pizza") and a
// newspaper ("Newspaper") with cockroaches hiding under it. The pizza must go
// before the newspaper: when the hand reaches the newspaper first, the
// cockroaches run out, the pizza's base slides, its loose parts fall and the
// task is lost. What counts is the order the hand reaches them in, so a quick
// pizza-then-newspaper tap is safe. The queue and the throw are GarbageSweep's.
//
// Scene, beside GarbageSweep's: the bin's lid (refuseBin) must be present; the
// pizza is the piece named "Pizza", its child 0 the base and children 1 and up
// loose parts with rigid bodies that start kinematic; cockroaches is a node
// with a parent and a grandparent inside the task (it is moved up to the
// grandparent when they run, so it stays behind when the newspaper flies), each
// child carrying a CockroachController. A losing run leaves a lost task: the
// last piece reached afterwards wins nothing.
//
// Content: the task prefab Garbage2 goes on the floor, under the level parent.

#include "game/minigames/garbage/GarbageSweep.h"

class Garbage2 : public GarbageSweep {
  HF_COMPONENT(Garbage2, GarbageSweep)
  HF_FIELDS(Garbage2, cockroaches, pizza)

 public:
  // --- scene fields
  /// Parent of the cockroaches.
  hf::Ptr<hf::Node> cockroaches;
  /// The pizza: child 0 the base, the rest loose parts.
  hf::Ptr<hf::Node> pizza;

  /// Where the pizza's base slides to when the pests come out, local to the pizza.
  static constexpr hf::Vector3 kBaseSlidPosition{-0.083f, -0.035f, -0.03f};
  static constexpr hf::Vector3 kBaseSlidRotation{49.397373f, 197.00822f, 88.13636f};

  /// The pizza has been thrown.
  bool IsPizza() const { return isPizza; }

  void Validate(hf::ValidationReport& report) const override;

 protected:
  void PieceReached(hf::Node* piece) override;

 private:
  void Pests();

  bool isPizza = false;
};
