/*
 * Turns a mesh into one string of bytes and back. The writer and the reader rely on the same order
 * of header fields and arrays, so a change to one needs the same change in the other. Reading
 * moves from the header to the exact file size, then copies the arrays without further size
 * checks, and looks at the values last. The work is done in a local mesh that is handed over at
 * the very end.
 */
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "engine/render/Mesh.h"

namespace hf {

namespace {

// U32, Put and Take copy raw bytes with no swapping or conversion, which gives the right numbers
// only under these two conditions.
static_assert(std::endian::native == std::endian::little, "mesh files are read as they lie in memory");
static_assert(sizeof(Vector3) == 12 && sizeof(Vector2) == 8, "vertex arrays are copied whole");

constexpr char kMagic[8] = {'\x89', 'M', 'S', 'H', '\r', '\n', '\x1a', '\n'};
constexpr uint32_t kVersion = 1;
// Single bits, so they can be combined; the reader refuses a file with other bits set.
constexpr uint32_t kNormals = 1, kUvs = 2;
// 8 bytes of magic and five 4-byte numbers: 28.
constexpr size_t kHeader = sizeof kMagic + 5 * sizeof(uint32_t);

// Copied rather than read through a cast pointer, as `p` need not be aligned. Four readable bytes
// must be there.
uint32_t U32(const char* p) {
  uint32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

void PutU32(std::string& out, uint32_t v) { out.append(reinterpret_cast<const char*>(&v), sizeof v); }

// No length is written with the array; a reader can only work it out from the counts and flags in
// the header.
template <class T>
void Put(std::string& out, const std::vector<T>& v) {
  out.append(reinterpret_cast<const char*>(v.data()), v.size() * sizeof(T));
}

// Returns the place just past what it copied, so calls can be chained in file order. It checks no
// bounds: the caller must know that `count` elements are there.
template <class T>
const char* Take(const char* p, std::vector<T>& v, size_t count) {
  v.resize(count);
  std::memcpy(v.data(), p, count * sizeof(T));
  return p + count * sizeof(T);
}

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Names the first vertex of `list` with a number that is not finite; false when there is none.
template <class T>
bool NotFinite(const std::vector<T>& list, const char* what, std::string& problem) {
  // An empty list finds nothing, so normals or texture coordinates that the file does not have
  // pass.
  auto bad = std::find_if(list.begin(), list.end(), [](T v) { return !Finite(v); });
  if (bad == list.end()) return false;
  problem = std::string(what) + " of vertex " + std::to_string(bad - list.begin()) + " is not a finite number";
  return true;
}

}  // namespace

// The header has one vertex count for all arrays, so normals and texture coordinates must be one
// per vertex or empty, as IsConsistent checks. Blend shapes are not written.
std::string WriteMeshFile(const Mesh& mesh) {
  const uint32_t n = static_cast<uint32_t>(mesh.positions.size());
  const bool normals = !mesh.normals.empty(), uvs = !mesh.uvs.empty();
  // 65536 vertices have 65535 as their highest index, which still fits in 2 bytes; one vertex more
  // needs 4.
  const uint32_t indexBytes = n > 65536 ? 4 : 2;
  std::string out(kMagic, sizeof kMagic);
  PutU32(out, kVersion);
  PutU32(out, (normals ? kNormals : 0) | (uvs ? kUvs : 0));
  PutU32(out, n);
  PutU32(out, static_cast<uint32_t>(mesh.indices.size()));
  PutU32(out, indexBytes);
  Put(out, mesh.positions);
  if (normals) Put(out, mesh.normals);
  if (uvs) Put(out, mesh.uvs);
  if (indexBytes == 4) {
    Put(out, mesh.indices);
  } else {
    std::vector<uint16_t> narrow(mesh.indices.begin(), mesh.indices.end());
    Put(out, narrow);
  }
  return out;
}

bool ReadMeshFile(std::string_view bytes, Mesh& out, std::string& problem) {
  if (bytes.empty()) {
    problem = "empty file";
    return false;
  }
  // Compares only as many bytes as there are, so a file cut off inside a correct magic is reported
  // as truncated by the next check, not as a wrong type.
  if (std::memcmp(bytes.data(), kMagic, std::min(bytes.size(), sizeof kMagic)) != 0) {
    problem = "not a binary mesh file (wrong magic)";
    return false;
  }
  // Must come before the U32 reads below, which do not check the length.
  if (bytes.size() < kHeader) {
    problem = "truncated header (" + std::to_string(bytes.size()) + " of " + std::to_string(kHeader) + " bytes)";
    return false;
  }
  const char* p = bytes.data() + sizeof kMagic;
  const uint32_t version = U32(p), flags = U32(p + 4), n = U32(p + 8), count = U32(p + 12),
                 indexBytes = U32(p + 16);
  if (version != kVersion) {
    problem = "version " + std::to_string(version) + ", this build reads version " + std::to_string(kVersion);
    return false;
  }
  if (flags & ~(kNormals | kUvs)) {
    problem = "unknown flags " + std::to_string(flags);
    return false;
  }
  if (indexBytes != 2 && indexBytes != 4) {
    problem = std::to_string(indexBytes) + " bytes per index (expected 2 or 4)";
    return false;
  }
  if (count == 0 || count % 3 != 0) {
    problem = std::to_string(count) + " indices, not whole triangles";
    return false;
  }
  const bool normals = flags & kNormals, uvs = flags & kUvs;
  // In 64 bits: counts near 2^32 must not wrap into a size that looks right.
  const uint64_t floats = uint64_t(n) * (3 + (normals ? 3 : 0) + (uvs ? 2 : 0));
  // For example, 3 vertices with normals and texture coordinates and one triangle of 2-byte
  // indices: 24 floats are 96 bytes, with 28 of header and 6 of indices 130.
  const uint64_t need = kHeader + floats * 4 + uint64_t(count) * indexBytes;
  // An exact match also limits the allocations below to what the file really holds, and lets Take
  // run without checks.
  if (bytes.size() != need) {
    problem = std::to_string(n) + " vertices and " + std::to_string(count) + " indices take " + std::to_string(need) +
              " bytes, the file has " + std::to_string(bytes.size());
    return false;
  }
  p = bytes.data() + kHeader;
  Mesh m;
  p = Take(p, m.positions, n);
  if (normals) p = Take(p, m.normals, n);
  if (uvs) p = Take(p, m.uvs, n);
  m.indices.resize(count);
  if (indexBytes == 4) {
    std::memcpy(m.indices.data(), p, size_t(count) * 4);
  } else {
    std::vector<uint16_t> narrow;
    Take(p, narrow, count);
    std::copy(narrow.begin(), narrow.end(), m.indices.begin());
  }
  if (NotFinite(m.positions, "position", problem) || NotFinite(m.normals, "normal", problem) ||
      NotFinite(m.uvs, "texture coordinate", problem))
    return false;
  // One pass for the highest index settles the usual case; the culprit is searched for only on
  // failure. A file with no vertices ends here too, since it has at least 3 indices.
  uint32_t top = 0;
  for (uint32_t i : m.indices) top = std::max(top, i);
  if (top >= n) {
    size_t at = static_cast<size_t>(std::find_if(m.indices.begin(), m.indices.end(), [n](uint32_t i) { return i >= n; }) -
                                    m.indices.begin());
    // Three indices per triangle: position 7 in the list lies in triangle 2, counted from 0.
    problem = "index " + std::to_string(m.indices[at]) + " of triangle " + std::to_string(at / 3) +
              " is out of range (" + std::to_string(n) + " vertices)";
    return false;
  }
  out.Assign(std::move(m));
  return true;
}

}  // namespace hf
