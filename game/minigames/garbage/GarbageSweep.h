#pragma once
// What both rubbish tasks share: tapped pieces wait in a queue, the right hand
// fetches them in tap order, and each one flies in an arc into the bin while it
// shrinks away. The task is won when the hand has reached the last piece (so
// the win comes while that piece is still in the air). Garbage plays exactly
// this; Garbage2 looks at each piece as the hand reaches it (PieceReached).
//
// Scene: the task node (under the level parent) carries the task component, its
// tap BoxCollider, "Canvas", "DonePosition" and the camera point. Inside the
// task node: allGarbage, whose children are the pieces (each tagged "Garbage",
// with a collider that starts disabled: the intro switches them on), refusePos
// (where every flight ends) and the bin, whose lid (refuseBin) turns open when
// play starts. All of it goes with the task: a done room has no rubbish and no
// bin. Only the task's own pieces count: a tap on a node tagged "Garbage" that
// is not a child of allGarbage does nothing.
//
// Relies on LevelStatus for the end of play: Win(), IsOver(), Own(), Live().

#include <vector>

#include "game/flow/LevelStatus.h"

class GarbageSweep : public LevelStatus {
  HF_COMPONENT(GarbageSweep, LevelStatus)
  HF_FIELDS(GarbageSweep, refuseBin, refusePos, allGarbage, offset)

 public:
  // --- scene fields
  /// The bin's lid; turned to (0, 0, 100) when play starts. May be absent.
  hf::Ptr<hf::Node> refuseBin;
  /// Where every thrown piece ends its flight (world position).
  hf::Ptr<hf::Node> refusePos;
  /// Parent of the pieces.
  hf::Ptr<hf::Node> allGarbage;
  /// World offset taken off a piece's position to place the hand on it.
  hf::Vector3 offset;

  /// Waypoints of a flight from `start` to `end`: `resolution` quadratic Bézier
  /// points through a control point 2.25 above their midpoint; the last is `end`.
  static std::vector<hf::Vector3> FlightPath(hf::Vector3 start, hf::Vector3 end, int resolution);

  // --- properties (the autoplay and the tests read the state of play)
  /// Taps on pieces are taken.
  bool IsPlay() const { return isPlay; }
  /// The hand is on its way to a piece.
  bool IsMove() const { return isMove; }
  /// Pieces the hand has not reached yet.
  int KnockGarbageNum() const { return knockGarbageNum; }
  /// Pieces tapped and waiting for the hand.
  const std::vector<hf::Ptr<hf::Node>>& HandleGarbage() const { return handleGarbage; }
  /// True when `node` is one of this task's pieces.
  bool IsOwnPiece(const hf::Node* node) const;

  /// allGarbage and refusePos set and inside the task; every piece tagged "Garbage"
  /// with a collider that starts disabled; at least one piece.
  void Validate(hf::ValidationReport& report) const override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void GamePlay() override;

  /// The hand has reached `piece` and its flight has begun; the hand goes back
  /// and the count goes on afterwards, whatever this does.
  virtual void PieceReached(hf::Node* piece);
  /// Ends input: later taps do nothing, queued pieces are still fetched.
  void StopTaps() { isPlay = false; }

 private:
  void AddGarbage(hf::Node* piece);
  void HandleGarbage(hf::Node* piece);
  void ThrowGarbage(hf::Ptr<hf::Node> piece);
  void Victory();

  std::vector<hf::Ptr<hf::Node>> handleGarbage;
  int knockGarbageNum = 0;
  bool isMove = false;
  int resolution = 10;
  bool isPlay = false;
  hf::Vector3 defaultPos;
};
