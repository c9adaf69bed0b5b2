/*
 * Keeps plain pointers to the enabled renderers, lights and cameras of the current engine. The
 * lists own nothing, so a component has to be removed before it is destroyed.
 */
#include "engine/render/RenderRegistry.h"

#include <algorithm>

namespace hf {

namespace {
template <class T>
void AddOnce(std::vector<T*>& v, T* p) {
  // Null and already listed pointers are ignored, so a repeated enable leaves one entry in its
  // first place.
  if (p && std::find(v.begin(), v.end(), p) == v.end()) v.push_back(p);
}
template <class T>
void RemoveKeepingOrder(std::vector<T*>& v, T* p) {
  // Erasing keeps the order, where swapping in the last entry would not; MainLight() depends on
  // which light comes first.
  auto it = std::find(v.begin(), v.end(), p);
  if (it != v.end()) v.erase(it);
}
}  // namespace

RenderRegistry& RenderRegistry::Get() {
  Engine& e = Engine::Current();
  if (auto* r = e.GetService<RenderRegistry>()) return *r;
  return *e.AddService(std::make_unique<RenderRegistry>());
}

RenderRegistry* RenderRegistry::Find() {
  Engine* e = Engine::TryCurrent();
  return e ? e->GetService<RenderRegistry>() : nullptr;
}

void RenderRegistry::Add(MeshRenderer* r) { AddOnce(renderers_, r); }
void RenderRegistry::Remove(MeshRenderer* r) { RemoveKeepingOrder(renderers_, r); }
void RenderRegistry::Add(Light* l) { AddOnce(lights_, l); }
void RenderRegistry::Remove(Light* l) { RemoveKeepingOrder(lights_, l); }
void RenderRegistry::AddCamera(Camera* c) { AddOnce(cameras_, c); }
void RenderRegistry::RemoveCamera(Camera* c) { RemoveKeepingOrder(cameras_, c); }

}  // namespace hf
