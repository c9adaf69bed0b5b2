#include <cstdio>

#include "engine/core/Engine.h"

int main(int argc, char** argv) {
  hf::Engine engine;
  engine.RunFrames(1);
  std::printf("homefix %s\n", HOMEFIX_VERSION);
  return 0;
}
