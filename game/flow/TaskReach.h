#pragma once
// Can the player reach each task of a level from the room? Its tap collider
// must be the first collider met on the line from the room camera to it (the
// tap goes to the nearest collider under the finger), and it must come into
// view somewhere in the swipe's yaw range. Checked by `homefix validate`
// through the level manager; nothing here runs in play.

#include <limits>

#include "engine/core/Math.h"

namespace hf {
class Collider;
class ValidationReport;
}  // namespace hf
class GameManager;

namespace TaskReach {

/// Distance along `ray` at which it enters `collider`'s shape; +infinity when it misses.
/// Boxes, spheres and meshes exactly; a capsule by the box around it.
float RayEntry(const hf::Collider& collider, const hf::Ray& ray);

/// One fault per task whose tap a nearer collider would take, or that no yaw of the
/// swipe brings into view on a portrait screen.
void Check(const GameManager& game, hf::ValidationReport& report);

}  // namespace TaskReach
