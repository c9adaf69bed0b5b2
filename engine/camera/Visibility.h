#pragma once
// What a camera can see, for skipping work: a box wholly outside its view needs no drawing.

#include "engine/core/Math.h"

namespace hf {

/// True when the box `lo`..`hi` (in the space `clipFromBox` maps to clip space, as a camera's
/// view-projection times a model matrix does) lies wholly outside one side of the view, near
/// and far included. A box that only might be seen counts as seen.
bool BoxOutsideView(const Matrix4& clipFromBox, Vector3 lo, Vector3 hi);

}  // namespace hf
