#pragma once
// The rendering camera: projection, clear colour, draw order and an optional
// target texture, plus the conversions between world, screen and viewport.
//
// Spaces:
//   world     our axes: +X right, +Y up, +Z forward (left-handed)
//   screen    pixels, origin at the bottom left, of the target texture when one is
//             set, else of the screen (Engine::ScreenWidth x ScreenHeight); z is the
//             distance in front of the camera along its forward axis, in world units
//   viewport  the same with x and y in 0..1
//
// Matrices for OpenGL, usable as they are (column-major, Matrix4::Data()):
//   WorldToCameraMatrix()  view: the camera at the origin looking down -Z, +Y up,
//                          +X right (right-handed, as OpenGL expects); it mirrors
//                          our Z, so on-screen winding is kept (see Mesh.h:
//                          glFrontFace(GL_CW) culls back faces)
//   ProjectionMatrix()     clip space with depth in -1..1 (glDepthRange default);
//                          x and y of normalized device coordinates map to the
//                          screen as glViewport(0, 0, PixelWidth(), PixelHeight()) does

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/render/Texture.h"

namespace hf {

/// What the camera clears before drawing.
enum class CameraClearFlags { SolidColor = 0, DepthOnly = 1, Nothing = 2 };
HF_ENUM(CameraClearFlags, {"SolidColor", CameraClearFlags::SolidColor}, {"DepthOnly", CameraClearFlags::DepthOnly},
        {"Nothing", CameraClearFlags::Nothing})

class Camera : public Component {
  HF_COMPONENT(Camera, Component)
  HF_FIELDS(Camera, fieldOfView, nearClipPlane, farClipPlane, orthographic, orthographicSize, clearFlags,
            backgroundColor, depth, cullingMask)

 public:
  static constexpr const char* kMainCameraTag = "MainCamera";

  float fieldOfView = 60;       ///< vertical, degrees
  float nearClipPlane = 0.3f;   ///< world units in front of the camera
  float farClipPlane = 1000;
  bool orthographic = false;
  float orthographicSize = 5;   ///< half the view height in world units, when orthographic
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
  float depth = 0;              ///< draw order among cameras: lower draws first
  int cullingMask = -1;         ///< bit per node layer that this camera draws
  /// When set, the camera draws into this texture instead of the screen (set in code).
  std::shared_ptr<RenderTexture> targetTexture;
  /// With a target texture: a photograph, drawn the first frame its texture is shown and kept
  /// from then on, however what the camera sees moves (set in code).
  bool still = false;

  /// The enabled camera on an active node tagged "MainCamera" that was enabled
  /// first; null when there is none.
  static Camera* Main();
  /// Every enabled camera on an active node, in draw order: those with a target
  /// texture first, then by depth, then in the order they were enabled.
  static std::vector<Camera*> AllInDrawOrder();

  /// Size of what it draws into, in pixels (at least 1).
  int PixelWidth() const;
  int PixelHeight() const;
  float Aspect() const { return static_cast<float>(PixelWidth()) / static_cast<float>(PixelHeight()); }

  Matrix4 WorldToCameraMatrix() const;
  Matrix4 ProjectionMatrix() const;
  /// ProjectionMatrix() * WorldToCameraMatrix().
  Matrix4 ViewProjectionMatrix() const;

  Vector3 WorldToScreenPoint(Vector3 world) const;
  /// `screen.z` is the distance in front of the camera.
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  Vector3 ViewportToScreenPoint(Vector3 viewport) const;
  /// A ray from the near plane through the screen point, away from the camera.
  Ray ScreenPointToRay(Vector2 screen) const;
  Ray ViewportPointToRay(Vector2 viewport) const;

  void Validate(ValidationReport& report) const override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  // A point in the camera's own (left-handed) axes for a viewport point at distance z.
  Vector3 ViewportToLocal(Vector3 viewport) const;
};

}  // namespace hf
