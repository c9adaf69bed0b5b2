/*
 * Turns a mesh name into a Mesh, by its prefix or ending, and registers this with the asset
 * system. OBJ text is read line by line: strict fast paths try first, and what they refuse goes to
 * a more tolerant path that words the errors. Both fill the same lists and end in the same
 * addFace, where corners with equal indices share one vertex numbered by CornerTable. A JSON
 * description loads its base and shape meshes through Assets and stores each shape as differences
 * from the base.
 */
#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <tuple>
#include <unordered_map>

#include "engine/core/Charconv.h"
#include "engine/core/Log.h"
#include "engine/data/JsonFile.h"
#include "engine/data/Reflect.h"
#include "engine/render/Mesh.h"

namespace hf {

namespace {

// Fills `out` (kept between lines, so a file allocates it once).
void Tokens(std::string_view line, std::vector<std::string_view>& out) {
  // The tokens are views into the line, so they last only as long as the text behind it.
  out.clear();
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    // Blanks at the end of a line leave an empty run here, which is not a token.
    if (i > start) out.push_back(line.substr(start, i - start));
  }
}

// A face corner: position, texture coordinate and normal indices.
struct CornerHash {
  size_t operator()(const std::tuple<int, int, int>& k) const {
    auto [p, t, n] = k;
    // Going through uint32_t turns an absent index, -1, into 4294967295 instead of filling all 64
    // bits with ones.
    uint64_t h = uint64_t(uint32_t(p)) * 0x9E3779B97F4A7C15ull ^ uint64_t(uint32_t(t)) * 0xC2B2AE3D27D4EB4Full ^
                 uint64_t(uint32_t(n)) * 0x165667B19E3779F9ull;
    // The table picks a slot from the low bits alone, so the high bits, where the multiplications
    // spread the key, are folded into them.
    return size_t(h ^ (h >> 31));
  }
};

bool ParseFloat(std::string_view s, float& out) {
  // The whole token must be used up: "1.5x" stops at the x and is refused. Infinity and NaN are
  // refused as well, so neither gets into the vertex lists.
  auto r = hf::FloatFromChars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out);
}

bool ParseInt(std::string_view s, int& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Reads `count` numbers after the keyword (extra ones, like a w, are allowed).
bool ReadNumbers(const std::vector<std::string_view>& t, int count, float* out, std::string& problem) {
  // t[0] is the keyword and does not count: "v 1 2" has 2 numbers where 3 are needed. The caller
  // must pass at least that one token.
  if (static_cast<int>(t.size()) - 1 < count) {
    problem = "expected " + std::to_string(count) + " numbers after \"" + std::string(t[0]) + "\", found " +
              std::to_string(t.size() - 1);
    return false;
  }
  for (int i = 0; i < count; ++i)
    if (!ParseFloat(t[i + 1], out[i])) {
      problem = "expected a number, found \"" + std::string(t[i + 1]) + "\"";
      return false;
    }
  return true;
}

// One index of a face corner: 1-based, or negative from the end; -1 when absent.
bool ResolveIndex(std::string_view s, size_t count, const char* what, int& out, std::string& problem) {
  int v = 0;
  if (!ParseInt(s, v) || v == 0) {
    problem = std::string("bad ") + what + " index \"" + std::string(s) + "\"";
    return false;
  }
  // With 8 positions, "8" and "-1" both give 7, "-8" gives 0, and "-9" gives -1, which is out of
  // range. The sum is done in long long so that a very negative index cannot overflow.
  long long idx = v > 0 ? v - 1LL : static_cast<long long>(count) + v;
  if (idx < 0 || idx >= static_cast<long long>(count)) {
    problem = std::string(what) + " index " + std::to_string(v) + " is out of range (" + std::to_string(count) + " " +
              what + (count == 1 ? "" : "s") + " so far)";
    return false;
  }
  out = static_cast<int>(idx);
  return true;
}

// Fast paths for the lines that make up nearly all of a file: plain numbers and
// plain face corners. A line they do not take whole is read again by the general
// path, which also words any error.
const char* SkipBlanks(const char* p, const char* end) {
  while (p < end && (*p == ' ' || *p == '\t')) ++p;
  return p;
}

// Exactly `count` finite numbers and nothing else.
bool FastFloats(std::string_view s, int count, float* out) {
  // On failure `out` may be partly overwritten; the general path fills it anew before using it.
  const char *p = s.data(), *end = p + s.size();
  for (int i = 0; i < count; ++i) {
    p = SkipBlanks(p, end);
    auto r = hf::FloatFromChars(p, end, out[i]);
    // A number must end at a blank or at the end of the line; "1.0abc" would otherwise pass as
    // 1.0.
    if (r.ec != std::errc() || !std::isfinite(out[i]) || (r.ptr < end && *r.ptr != ' ' && *r.ptr != '\t')) return false;
    p = r.ptr;
  }
  // Anything left over, such as a fourth number after x, y and z, sends the line to the general
  // path, which allows it.
  return SkipBlanks(p, end) == end;
}

// A positive 1-based index within `count`, as a 0-based one.
bool FastIndex(const char*& p, const char* end, size_t count, int& out) {
  // At most 10 digits are taken, so `v` cannot overflow before it is compared with `count`. `p`
  // moves past the digits; a minus sign yields no digit and so fails, leaving negative indices to
  // ResolveIndex.
  uint64_t v = 0;
  const char* start = p;
  while (p < end && *p >= '0' && *p <= '9' && p - start < 10) v = v * 10 + uint64_t(*p++ - '0');
  if (p == start || v == 0 || v > count) return false;
  out = static_cast<int>(v - 1);
  return true;
}

// Corners "p", "p/t", "p//n" or "p/t/n" with positive indices in range.
bool FastFace(std::string_view s, size_t np, size_t nt, size_t nn, std::vector<std::tuple<int, int, int>>& face) {
  face.clear();
  const char *p = s.data(), *end = p + s.size();
  while ((p = SkipBlanks(p, end)) < end) {
    // -1 stays in place for a part the corner does not name, the same mark the general path uses,
    // so both make equal keys for equal corners.
    int pi = -1, ti = -1, ni = -1;
    if (!FastIndex(p, end, np, pi)) return false;
    if (p < end && *p == '/') {
      ++p;
      // A second slash right here means "p//n": the texture coordinate is skipped and stays -1.
      if (p < end && *p != '/' && !FastIndex(p, end, nt, ti)) return false;
      if (p < end && *p == '/') {
        ++p;
        if (!FastIndex(p, end, nn, ni)) return false;
      }
    }
    // Refuses leftovers such as a third slash or the rest of an overlong number.
    if (p < end && *p != ' ' && *p != '\t') return false;
    face.emplace_back(pi, ti, ni);
  }
  // A face with too few corners is refused too, so that the general path can report it.
  return face.size() >= 3;
}

// Corner numbers by (position, texture coordinate, normal), open addressing: a
// large mesh has tens of thousands of corners, one allocation each in a node map.
class CornerTable {
 public:
  // The number of `key`, or `fresh` (then stored) when it is new.
  uint32_t Find(const std::tuple<int, int, int>& key, uint32_t fresh, bool& added) {
    // Keeps at least half of the slots empty, so the search below is bound to reach a free one.
    // With 64 slots and 32 keys stored, the next call doubles the table first. The first call
    // finds no slots at all and makes them.
    if ((count_ + 1) * 2 > slots_.size()) Grow();
    // The mask works as a remainder only because the number of slots is a power of two: 64 at
    // first, then doubled.
    size_t i = CornerHash{}(key) & (slots_.size() - 1);
    while (slots_[i].used) {
      if (slots_[i].key == key) {
        added = false;
        return slots_[i].value;
      }
      // A taken slot with another key moves the search on by one, wrapping at the end. Keys are
      // never removed, so the first free slot proves that the key is new.
      i = (i + 1) & (slots_.size() - 1);
    }
    slots_[i] = {key, fresh, true};
    ++count_;
    added = true;
    return fresh;
  }

 private:
  struct Slot {
    std::tuple<int, int, int> key;
    uint32_t value = 0;
    bool used = false;
  };
  // The slot of a key depends on the table size, so each used slot is placed again rather than
  // copied across. The keys are already distinct and need no comparison.
  void Grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(std::max<size_t>(64, old.size() * 2), Slot{});
    for (const Slot& s : old) {
      if (!s.used) continue;
      size_t i = CornerHash{}(s.key) & (slots_.size() - 1);
      while (slots_[i].used) i = (i + 1) & (slots_.size() - 1);
      slots_[i] = s;
    }
  }
  std::vector<Slot> slots_;
  size_t count_ = 0;
};

// An OBJ file (text) or a binary mesh file, by `binary`.
std::shared_ptr<Mesh> LoadMeshFile(const std::string& name, bool binary, std::string& error) {
  std::string path = Assets::PathOf(name);
  std::string bytes;
  if (!ReadTextFile(path, bytes)) {
    error = path + ": cannot open the file";
    return nullptr;
  }
  auto mesh = std::make_shared<Mesh>();
  std::string problem;
  if (binary) {
    if (!ReadMeshFile(bytes, *mesh, problem)) {
      error = path + ": " + problem;
      return nullptr;
    }
    return mesh;
  }
  std::vector<std::string> problems;
  // ParseObj can report broken lines and still succeed. They are logged in either case, while
  // `error` is set only when no face is left.
  bool drawable = ParseObj(bytes, path, *mesh, problems);
  for (auto& p : problems) Log::Error(p);
  if (!drawable) {
    error = path + ": no faces to draw";
    return nullptr;
  }
  return mesh;
}

// A base mesh plus blend shapes made from meshes of the same vertices.
std::shared_ptr<Mesh> LoadMeshDescription(const std::string& name, std::string& error) {
  std::string path = Assets::PathOf(name);
  std::string text;
  if (!ReadTextFile(path, text)) {
    error = path + ": cannot open the file";
    return nullptr;
  }
  // Parsing without exceptions: bad JSON comes back as a discarded value, tested on the next line.
  Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    error = path + ": not a JSON object";
    return nullptr;
  }
  auto base = j.find("mesh");
  if (base == j.end() || !base->is_string()) {
    error = path + ": mesh: expected the name of the base mesh";
    return nullptr;
  }
  std::string err;
  // Loaded by name as an asset of its own, so the base may be of any kind that LoadMesh knows, a
  // primitive included.
  auto baseMesh = Assets::Load<Mesh>(base->get<std::string>(), &err);
  if (!baseMesh) {
    error = path + ": mesh: " + err;
    return nullptr;
  }
  auto mesh = std::make_shared<Mesh>(*baseMesh);  // the cached base stays as it is
  mesh->SetName(name);
  // Shapes that the base brought along are dropped; the result has only those listed in this file.
  mesh->blendShapes.clear();
  auto shapes = j.find("blendShapes");
  if (shapes != j.end()) {
    if (!shapes->is_array()) {
      error = path + ": blendShapes: expected a list";
      return nullptr;
    }
    for (size_t i = 0; i < shapes->size(); ++i) {
      const Json& s = (*shapes)[i];
      std::string where = path + ": blendShapes: item " + std::to_string(i) + ": ";
      // `contains` has to come first: on a const Json object, `[]` must not be used with a key
      // that is absent.
      if (!s.is_object() || !s.contains("mesh") || !s["mesh"].is_string()) {
        error = where + "expected {\"name\": ..., \"mesh\": ...}";
        return nullptr;
      }
      auto target = Assets::Load<Mesh>(s["mesh"].get<std::string>(), &err);
      if (!target) {
        error = where + err;
        return nullptr;
      }
      // Vertices are matched by their index alone, so the counts must agree before the loop below
      // reads both lists side by side. The order of the vertices cannot be checked here.
      if (target->VertexCount() != mesh->VertexCount()) {
        error = where + "\"" + s["mesh"].get<std::string>() + "\" has " + std::to_string(target->VertexCount()) +
                " vertices, the base has " + std::to_string(mesh->VertexCount());
        return nullptr;
      }
      BlendShape shape;
      // A shape without a name is called after its place in the list, counted from 0: the second
      // becomes "Shape1".
      shape.name = s.contains("name") && s["name"].is_string() ? s["name"].get<std::string>() : "Shape" + std::to_string(i);
      shape.deltaPositions.resize(mesh->positions.size());
      // A vertex at height 1 in the base and 1.5 in the target gets 0.5, the amount added at full
      // weight.
      for (size_t v = 0; v < mesh->positions.size(); ++v)
        shape.deltaPositions[v] = target->positions[v] - mesh->positions[v];
      // Without normals on both sides deltaNormals stays empty, which means that the shape leaves
      // the normals as they are.
      if (target->normals.size() == mesh->normals.size() && !mesh->normals.empty()) {
        shape.deltaNormals.resize(mesh->normals.size());
        for (size_t v = 0; v < mesh->normals.size(); ++v)
          shape.deltaNormals[v] = target->normals[v] - mesh->normals[v];
      }
      mesh->blendShapes.push_back(std::move(shape));
    }
  }
  mesh->MarkChanged();
  return mesh;
}

bool EndsWith(std::string_view s, std::string_view suffix) {
  // The length test comes first, since the subtraction would wrap around for a name shorter than
  // the suffix.
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// The variable exists for its initialiser, which runs at program start and makes
// Assets::Load<Mesh> end up in LoadMesh.
[[maybe_unused]] const bool registered = [] {
  Assets::RegisterLoader<Mesh>([](const std::string& name, std::string& error) -> std::shared_ptr<Asset> {
    return LoadMesh(name, error);
  });
  return true;
}();

}  // namespace

bool ParseObj(std::string_view text, const std::string& file, Mesh& out, std::vector<std::string>& errors) {
  std::vector<Vector3> positions, normals;
  std::vector<Vector2> uvs;
  // Everything is built here and moved to `out` at the end, so a text without faces leaves `out`
  // unchanged.
  Mesh m;
  // One entry per vertex of `m`; remembers which normals came from the file once the zero
  // placeholders are in the list.
  std::vector<bool> hasNormal;
  // Corners are numbered in the order first seen, so a hash map gives the same mesh.
  CornerTable corners;
  std::vector<std::string_view> t;
  std::vector<std::tuple<int, int, int>> face;
  std::vector<uint32_t> ids;
  // Expects `face` to hold at least 3 corners with checked indices, as the lookups below do not
  // test them.
  auto addFace = [&] {
    ids.clear();
    for (auto& key : face) {
      bool added = false;
      // The number offered to a new corner is the index its vertex is about to get. Each new
      // corner must therefore add exactly one entry to all the vertex lists, or the numbers drift
      // apart.
      uint32_t id = corners.Find(key, static_cast<uint32_t>(m.positions.size()), added);
      if (added) {
        auto [pi, ti, ni] = key;
        m.positions.push_back(positions[pi]);
        m.uvs.push_back(ti >= 0 ? uvs[ti] : Vector2{});
        m.normals.push_back(ni >= 0 ? normals[ni] : Vector3{});
        hasNormal.push_back(ni >= 0);
      }
      ids.push_back(id);
    }
    // A fan around the first corner: a face with vertices 0, 1, 2, 3 becomes (0, 1, 2) and (0, 2,
    // 3).
    for (size_t i = 1; i + 1 < ids.size(); ++i) m.indices.insert(m.indices.end(), {ids[0], ids[i], ids[i + 1]});
  };
  int lineNo = 0;
  size_t pos = 0;
  // `<=` together with `end + 1` also handles a last line without a line break; the step past the
  // end then stops the loop.
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNo;
    // Files with Windows line ends keep a carriage return here, which would make the last number
    // of the line unreadable.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    float f[3];
    // Needs exactly one space after the keyword's place; a tab or leading blanks are left to the
    // general path, which gives the same result.
    if (line.size() > 2 && line[1] == ' ' && line[0] == 'v' && FastFloats(line.substr(2), 3, f)) {
      positions.push_back({f[0], f[1], f[2]});
      continue;
    }
    if (line.size() > 3 && line[0] == 'v' && line[2] == ' ') {
      if (line[1] == 'n' && FastFloats(line.substr(3), 3, f)) {
        normals.push_back(Vector3{f[0], f[1], f[2]}.Normalized());
        continue;
      }
      if (line[1] == 't' && FastFloats(line.substr(3), 2, f)) {
        uvs.push_back({f[0], f[1]});
        continue;
      }
    }
    // The sizes are those reached so far, so a face can only use vertices listed above it. A
    // refused line has added no vertex yet, because addFace runs only after the whole face was
    // read.
    if (line.size() > 2 && line[1] == ' ' && line[0] == 'f' &&
        FastFace(line.substr(2), positions.size(), uvs.size(), normals.size(), face)) {
      addFace();
      continue;
    }
    Tokens(line, t);
    if (t.empty()) continue;
    std::string problem;
    auto fail = [&] { errors.push_back(file + ":" + std::to_string(lineNo) + ": " + problem); };
    if (t[0] == "v") {
      if (ReadNumbers(t, 3, f, problem)) positions.push_back({f[0], f[1], f[2]});
      else fail();
    } else if (t[0] == "vt") {
      if (ReadNumbers(t, 2, f, problem)) uvs.push_back({f[0], f[1]});
      else fail();
    } else if (t[0] == "vn") {
      if (ReadNumbers(t, 3, f, problem)) normals.push_back(Vector3{f[0], f[1], f[2]}.Normalized());
      else fail();
    } else if (t[0] == "f") {
      if (t.size() < 4) {
        problem = "a face needs at least 3 corners, found " + std::to_string(t.size() - 1);
        fail();
        continue;
      }
      face.clear();
      bool good = true;
      for (size_t i = 1; i < t.size() && good; ++i) {
        std::string_view c = t[i];
        size_t s1 = c.find('/');
        // Without a slash, `s1` is npos and `a` takes the whole token. "1//3" gives a = "1", an
        // empty `b` and n = "3"; an empty part is not resolved and keeps its -1.
        std::string_view a = c.substr(0, s1), b, n;
        if (s1 != std::string_view::npos) {
          std::string_view rest = c.substr(s1 + 1);
          size_t s2 = rest.find('/');
          b = rest.substr(0, s2);
          if (s2 != std::string_view::npos) n = rest.substr(s2 + 1);
        }
        int pi = -1, ti = -1, ni = -1;
        good = ResolveIndex(a, positions.size(), "position", pi, problem) &&
               (b.empty() || ResolveIndex(b, uvs.size(), "texture coordinate", ti, problem)) &&
               (n.empty() || ResolveIndex(n, normals.size(), "normal", ni, problem));
        face.emplace_back(pi, ti, ni);
      }
      // One bad corner drops the whole face before it reaches addFace, so no vertices or triangles
      // of it remain.
      if (!good) {
        fail();
        continue;
      }
      addFace();
    }
    // Other statements (o, g, s, usemtl, mtllib, l, ...) carry nothing we draw.
  }
  if (m.indices.empty()) {
    errors.push_back(file + ": no faces");
    return false;
  }
  bool anyMissing = false;
  for (bool h : hasNormal) anyMissing = anyMissing || !h;
  if (anyMissing) {
    // RecalculateNormals overwrites the whole list, so the normals from the file are kept aside
    // and put back. Smoothing goes by vertex: corners that share a position but differ in texture
    // coordinate are separate vertices and take only their own faces into account.
    std::vector<Vector3> given = m.normals;
    m.RecalculateNormals();
    for (size_t i = 0; i < given.size(); ++i)
      if (hasNormal[i]) m.normals[i] = given[i];
  }
  out.Assign(std::move(m));
  return true;
}

std::shared_ptr<Mesh> LoadMesh(const std::string& name, std::string& error) {
  constexpr std::string_view prefix = "primitive:";
  // Searching backwards from position 0 can match only at the very start, so this tests for the
  // prefix.
  if (name.rfind(prefix, 0) == 0) {
    auto m = Primitives::ByKind(std::string_view(name).substr(prefix.size()));
    if (!m) error = "unknown primitive \"" + name + "\" (cube, sphere, cylinder, capsule, plane, quad)";
    return m;
  }
  if (EndsWith(name, ".mesh")) return LoadMeshFile(name, true, error);
  if (EndsWith(name, ".obj")) return LoadMeshFile(name, false, error);
  if (EndsWith(name, ".json")) return LoadMeshDescription(name, error);
  error = "cannot tell how to load the mesh \"" + name +
          "\" (expected primitive:<kind>, a .mesh, a .obj or a .json file)";
  return nullptr;
}

}  // namespace hf
