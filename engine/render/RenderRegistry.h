#pragma once
// What is visible right now, for the windowed renderer: mesh renderers, lights
// and cameras that are enabled on active nodes. Components add themselves when
// enabled and leave when disabled, so the lists change only through enable,
// disable and destruction; read them during the render step and don't keep them.
// The camera area fills the camera list; Camera::AllInDrawOrder() sorts it.

#include <vector>

#include "engine/core/Engine.h"

namespace hf {

class MeshRenderer;
class Light;
class Camera;

class RenderRegistry : public EngineService {
 public:
  /// The current engine's registry, added on first use.
  static RenderRegistry& Get();
  /// The current engine's registry, or null when none was made (or no engine exists).
  static RenderRegistry* Find();

  /// Visible renderers, in the order they became visible.
  const std::vector<MeshRenderer*>& Renderers() const { return renderers_; }
  const std::vector<Light*>& Lights() const { return lights_; }
  /// Enabled cameras on active nodes, in the order they were enabled.
  const std::vector<Camera*>& Cameras() const { return cameras_; }
  /// The first visible light, or null.
  Light* MainLight() const { return lights_.empty() ? nullptr : lights_.front(); }

  void Add(MeshRenderer* r);
  void Remove(MeshRenderer* r);
  void Add(Light* l);
  void Remove(Light* l);
  void AddCamera(Camera* c);
  void RemoveCamera(Camera* c);

 private:
  std::vector<MeshRenderer*> renderers_;
  std::vector<Light*> lights_;
  std::vector<Camera*> cameras_;
};

}  // namespace hf
