#pragma once
// The browser build's stand-in for the desktop's GL loader header: WebGL 2 is
// OpenGL ES 3.0, whose functions emscripten links directly, so no loader is
// needed. The engine's GL code uses only what ES 3.0 has; the few desktop-only
// calls it makes are behind __EMSCRIPTEN__.
#include <GLES3/gl3.h>
