// A binary mesh file as the engine reads it: any bytes give a mesh whose lists agree, or
// a one-line reason, and never a read past the bytes given.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/render/Mesh.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  hf::Mesh mesh;
  std::string problem;
  if (hf::ReadMeshFile(std::string_view(reinterpret_cast<const char*>(data), size), mesh, problem)) {
    std::string why;
    if (!mesh.IsConsistent(why) || mesh.indices.empty()) hffuzz::Broken();  // what it takes, it can draw
  } else if (problem.empty() || hffuzz::SplitsALine(problem)) {
    hffuzz::Broken();  // a failure always says why, in one line
  }
  return 0;
}
