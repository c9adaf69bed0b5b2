#pragma once
// Materials: a colour, textures by property name ("_MainTex" and others), a few
// named numbers and a look hint for the renderer. Renderers hold shared
// pointers, so one material edited (say, a new "_MainTex" on the room
// material) changes every renderer that uses it; Clone() makes a private copy.
//
// Material assets by name:
//   "Room"                 content/materials/Room.json (also reachable as
//                          "materials/Room.json"; both names give the same material)
//   "gen:lit:#cc8844"      a plain colour material; also gen:unlit:..., gen:transparent:...
// File form (every member optional):
//   {"color": "#ffffff", "look": "Lit",
//    "textures": {"_MainTex": "textures/room0.png"},
//    "mainTextureScale": [1, 1], "mainTextureOffset": [0, 0],
//    "floats": {"_Glossiness": 0.2}}

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/data/Asset.h"
#include "engine/data/Reflect.h"
#include "engine/render/Texture.h"

namespace hf {

/// How the renderer shades it: lit by the scene's light, flat colour, or flat with alpha blending.
enum class MaterialLook { Lit = 0, Unlit = 1, Transparent = 2 };
HF_ENUM(MaterialLook, {"Lit", MaterialLook::Lit}, {"Unlit", MaterialLook::Unlit},
        {"Transparent", MaterialLook::Transparent})

class Material : public Asset {
 public:
  static constexpr const char* kMainTex = "_MainTex";

  Color color = Color::White();  ///< multiplies the main texture
  MaterialLook look = MaterialLook::Lit;
  Vector2 mainTextureScale{1, 1};   ///< texture coordinate tiling of "_MainTex"
  Vector2 mainTextureOffset{0, 0};
  /// Bumped by every setter, so a renderer can tell that something changed.
  uint64_t version = 0;

  /// A new material (not registered as an asset).
  static std::shared_ptr<Material> Create(Color color = Color::White(), MaterialLook look = MaterialLook::Lit);
  /// The shared plain grey material for renderers that have none.
  static const std::shared_ptr<Material>& Default();
  /// A copy with its own property tables (textures themselves stay shared).
  std::shared_ptr<Material> Clone() const;

  /// Texture of a property, or null.
  std::shared_ptr<Texture> GetTexture(std::string_view property) const;
  /// Sets (or with null, clears) the texture of a property.
  void SetTexture(std::string_view property, std::shared_ptr<Texture> texture);
  bool HasTexture(std::string_view property) const { return GetTexture(property) != nullptr; }
  std::shared_ptr<Texture> MainTexture() const { return GetTexture(kMainTex); }
  void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture(kMainTex, std::move(t)); }
  const std::map<std::string, std::shared_ptr<Texture>, std::less<>>& Textures() const { return textures_; }

  float GetFloat(std::string_view property, float fallback = 0) const;
  void SetFloat(std::string_view property, float value);
  const std::map<std::string, float, std::less<>>& Floats() const { return floats_; }

  void SetColor(Color c) {
    color = c;
    ++version;
  }

 private:
  std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
  std::map<std::string, float, std::less<>> floats_;
};

/// Reads a material file's JSON (form above); false with "<member>: <problem>" in `error`.
bool ReadMaterialJson(const Json& j, Material& out, std::string& error);

}  // namespace hf
