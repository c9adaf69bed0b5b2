/*
 * Turns material names and JSON into Material objects and keeps their property tables. A name
 * reaches LoadMaterial through the asset system, which either builds a plain colour from a "gen:"
 * name or has ReadMaterialJson fill a fresh material from a file. The property setters raise
 * `version` so that users of a shared material can notice a change; a direct write to a public
 * field leaves it alone.
 */
#include "engine/render/Material.h"
#include "engine/data/JsonFile.h"

#include <fstream>
#include <sstream>

namespace hf {

namespace {

bool StartsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }
// The size test has to come first: with a shorter `s` the unsigned subtraction would wrap round
// and substr would throw.
bool EndsWith(std::string_view s, std::string_view p) {
  return s.size() >= p.size() && s.substr(s.size() - p.size()) == p;
}

std::shared_ptr<Material> LoadMaterialFile(const std::string& relative, std::string& error) {
  std::string path = Assets::PathOf(relative);
  Json j;
  if (!ReadJsonFile(path, j, error)) return nullptr;
  // The material starts from its defaults, so members the file leaves out keep those values.
  auto m = std::make_shared<Material>();
  std::string why;
  if (!ReadMaterialJson(j, *m, why)) {
    error = path + ": " + why;
    return nullptr;
  }
  return m;
}

std::shared_ptr<Asset> LoadMaterial(const std::string& name, std::string& error) {
  if (StartsWith(name, "gen:")) {
    static const std::pair<std::string_view, MaterialLook> looks[] = {
        {"lit", MaterialLook::Lit}, {"unlit", MaterialLook::Unlit}, {"transparent", MaterialLook::Transparent}};
    std::string_view rest = std::string_view(name).substr(4);
    size_t colon = rest.find(':');
    Color c;
    // A bad colour and an unknown look word both fall through to the one error below.
    if (colon != std::string_view::npos && ParseHexColor(rest.substr(colon + 1), c))
      for (auto& [word, look] : looks)
        if (rest.substr(0, colon) == word) return Material::Create(c, look);
    error = "material \"" + name + "\": expected gen:lit:#RRGGBB, gen:unlit:#RRGGBB or gen:transparent:#RRGGBBAA";
    return nullptr;
  }
  // "materials/Room.json" and "Room" are one material, so sharing holds whichever name a scene uses.
  if (StartsWith(name, "materials/") && EndsWith(name, ".json")) {
    // Strips the 10 characters of "materials/" and the 5 of ".json": "materials/Room.json" has 19,
    // so 4 are kept, "Room".
    std::string canonical = name.substr(10, name.size() - 10 - 5);
    return Assets::Load<Material>(canonical, &error);
  }
  // Reached by .json names outside "materials/", which are taken as paths as they stand; a bare
  // name gets the folder and extension added.
  if (EndsWith(name, ".json")) return LoadMaterialFile(name, error);
  return LoadMaterialFile("materials/" + name + ".json", error);
}

// Registers the loader during static initialisation; the comma expression merely gives the
// variable a value.
[[maybe_unused]] const bool registered = (Assets::RegisterLoader<Material>(LoadMaterial), true);

}  // namespace

std::shared_ptr<Material> Material::Create(Color color, MaterialLook look) {
  auto m = std::make_shared<Material>();
  m->color = color;
  m->look = look;
  return m;
}

const std::shared_ptr<Material>& Material::Default() {
  static const std::shared_ptr<Material> m = [] {
    auto d = Create(Color{0.8f, 0.8f, 0.8f, 1});
    d->SetName("Default");
    return d;
  }();
  return m;
}

std::shared_ptr<Material> Material::Clone() const {
  auto m = std::make_shared<Material>(*this);
  m->SetName(Name() + " (copy)");
  // The copy counts its own changes from zero, so its version cannot be compared with the
  // original's.
  m->version = 0;
  return m;
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view property) const {
  auto it = textures_.find(property);
  return it == textures_.end() ? nullptr : it->second;
}

void Material::SetTexture(std::string_view property, std::shared_ptr<Texture> texture) {
  // Both maps compare with std::less<>, so lookups take the string_view directly and only storing
  // builds a std::string.
  if (texture) textures_.insert_or_assign(std::string(property), std::move(texture));
  else if (auto it = textures_.find(property); it != textures_.end()) textures_.erase(it);
  // Also raised when a clear finds nothing to erase.
  ++version;
}

float Material::GetFloat(std::string_view property, float fallback) const {
  auto it = floats_.find(property);
  return it == floats_.end() ? fallback : it->second;
}

void Material::SetFloat(std::string_view property, float value) {
  floats_.insert_or_assign(std::string(property), value);
  ++version;
}

// Works on a copy and moves it into `out` at the end, so a failure at any member leaves `out`
// unchanged. Members absent from the JSON keep the values `out` had, and textures or floats are
// merged into its tables by name.
bool ReadMaterialJson(const Json& j, Material& out, std::string& error) {
  if (!j.is_object()) {
    error = "expected an object, found " + JsonKind(j);
    return false;
  }
  ReadContext ctx;
  Material m = out;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    const Json& v = it.value();
    bool ok = true;
    if (key == "color") {
      ok = FieldCodec<Color>::Read(v, m.color, ctx);
    } else if (key == "look") {
      ok = FieldCodec<MaterialLook>::Read(v, m.look, ctx);
    } else if (key == "mainTextureScale") {
      ok = FieldCodec<Vector2>::Read(v, m.mainTextureScale, ctx);
    } else if (key == "mainTextureOffset") {
      ok = FieldCodec<Vector2>::Read(v, m.mainTextureOffset, ctx);
    } else if (key == "textures" || key == "floats") {
      if (!v.is_object()) {
        error = key + ": expected an object of property names, found " + JsonKind(v);
        return false;
      }
      for (auto p = v.begin(); p != v.end(); ++p) {
        if (key == "textures") {
          std::shared_ptr<Texture> t;
          ok = FieldCodec<std::shared_ptr<Texture>>::Read(p.value(), t, ctx);
          if (ok) m.SetTexture(p.key(), std::move(t));
        } else {
          float f = 0;
          ok = FieldCodec<float>::Read(p.value(), f, ctx);
          if (ok) m.SetFloat(p.key(), f);
        }
        if (!ok) {
          error = key + ": " + p.key() + ": " + ctx.error;
          return false;
        }
      }
    } else {
      error = "unknown member \"" + key + "\" (color, look, textures, floats, mainTextureScale, mainTextureOffset)";
      return false;
    }
    if (!ok) {
      error = key + ": " + ctx.error;
      return false;
    }
  }
  m.SetName(out.Name());
  // SetTexture and SetFloat have already raised the copy's version, once per entry. Setting it
  // from `out` makes the whole read count as one change: from version 4, two textures bring the
  // copy to 6, and this puts it at 5.
  m.version = out.version + 1;
  out = std::move(m);
  return true;
}

}  // namespace hf
