#pragma once
// One hidden window with an OpenGL 3.3 context for every case of the program that draws
// (CTest runs it under xvfb-run); without one, `problem` says why and the cases skip.

#include <SDL.h>

#include <string>

namespace hftest {

struct GlContext {
  static constexpr int kSize = 160;  // the hidden window's side
  SDL_Window* window = nullptr;
  SDL_GLContext gl = nullptr;
  std::string problem;
  GlContext() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
      problem = std::string("no display to draw on (") + SDL_GetError() + "); run under xvfb-run";
      return;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    window = SDL_CreateWindow("test_window", 0, 0, kSize, kSize, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window) gl = SDL_GL_CreateContext(window);
    if (!gl) {
      problem = std::string("no OpenGL 3.3 context (") + SDL_GetError() + ")";
      return;
    }
    SDL_GL_MakeCurrent(window, gl);
  }
  ~GlContext() {
    if (gl) SDL_GL_DeleteContext(gl);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
  }
  GlContext(const GlContext&) = delete;
  GlContext& operator=(const GlContext&) = delete;
  static GlContext& Get() {
    static GlContext c;
    return c;
  }
};

}  // namespace hftest
