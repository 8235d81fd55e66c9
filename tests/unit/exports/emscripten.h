// Just enough of Emscripten's header for the page's exports to build as a
// native program: the exports are plain functions, and each call into the
// page's script is a function the test defines.
#pragma once

#define EMSCRIPTEN_KEEPALIVE
#define EM_JS(ret, name, params, ...) extern "C" ret name params;
