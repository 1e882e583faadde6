# The outside libraries of the browser build, under the same target names the
# desktop build gets from find_package and pkg-config, so every CMake list of the
# tree stays as it is. tools/build-web.sh builds SDL2, FreeType, SDL2_ttf,
# SDL2_mixer and SQLite with emscripten into RUNNER_WEB_PREFIX and links the
# header-only libraries (glm, spdlog, fmt, nlohmann-json, CLI11, stb) from the
# system's include folder into RUNNER_WEB_PREFIX/include, so that no other system
# header is ever seen by the WebAssembly compiler.
set(RUNNER_WEB_PREFIX "" CACHE PATH "Where tools/build-web.sh installed the web libraries")
if(NOT IS_DIRECTORY "${RUNNER_WEB_PREFIX}/include")
  message(FATAL_ERROR "RUNNER_WEB_PREFIX (${RUNNER_WEB_PREFIX}) holds no web libraries: build with tools/build-web.sh")
endif()
set(web_inc "${RUNNER_WEB_PREFIX}/include")
set(web_lib "${RUNNER_WEB_PREFIX}/lib")

function(runner_web_target name)
  cmake_parse_arguments(T "" "" "INCLUDES;LIBS;DEFINES;OPTIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  if(T_INCLUDES)
    set_property(TARGET ${name} PROPERTY INTERFACE_INCLUDE_DIRECTORIES ${T_INCLUDES})
  endif()
  if(T_LIBS)
    set_property(TARGET ${name} PROPERTY INTERFACE_LINK_LIBRARIES ${T_LIBS})
  endif()
  if(T_DEFINES)
    set_property(TARGET ${name} PROPERTY INTERFACE_COMPILE_DEFINITIONS ${T_DEFINES})
  endif()
  if(T_OPTIONS)
    set_property(TARGET ${name} PROPERTY INTERFACE_COMPILE_OPTIONS ${T_OPTIONS})
  endif()
endfunction()

# C++20 headers that this emscripten's C++ library has under other names, and the
# GL header (cmake/web/include).
include_directories(SYSTEM ${PROJECT_SOURCE_DIR}/cmake/web/include)

# No threads in the page: the single-threaded C library answers thread calls.
runner_web_target(Threads::Threads)
runner_web_target(glm::glm INCLUDES ${web_inc})
# Debian's spdlog is built against the separate fmt; both are used header-only here.
runner_web_target(fmt::fmt INCLUDES ${web_inc} DEFINES FMT_HEADER_ONLY)
runner_web_target(spdlog::spdlog INCLUDES ${web_inc} DEFINES SPDLOG_HEADER_ONLY SPDLOG_FMT_EXTERNAL
  SPDLOG_NO_THREAD_ID LIBS fmt::fmt)
runner_web_target(nlohmann_json::nlohmann_json INCLUDES ${web_inc})
runner_web_target(CLI11::CLI11 INCLUDES ${web_inc})
runner_web_target(SQLite::SQLite3 INCLUDES ${web_inc} LIBS ${web_lib}/libsqlite3.a)
# Debian's stb comes with its implementation compiled; here it is compiled once.
add_library(runner_web_stb STATIC ${PROJECT_SOURCE_DIR}/cmake/web/StbImage.c)
target_include_directories(runner_web_stb SYSTEM PRIVATE ${web_inc}/stb)
runner_web_target(PkgConfig::STB INCLUDES ${web_inc} ${web_inc}/stb LIBS runner_web_stb)
runner_web_target(PkgConfig::SDL2 INCLUDES ${web_inc} ${web_inc}/SDL2 LIBS ${web_lib}/libSDL2.a)
runner_web_target(PkgConfig::SDL2_TTF INCLUDES ${web_inc}/SDL2
  LIBS ${web_lib}/libSDL2_ttf.a ${web_lib}/libfreetype.a PkgConfig::SDL2)
runner_web_target(PkgConfig::SDL2_MIXER INCLUDES ${web_inc}/SDL2 LIBS ${web_lib}/libSDL2_mixer.a PkgConfig::SDL2)
# OpenGL ES 3.0 (WebGL 2) from emscripten, behind the loader header the desktop uses.
runner_web_target(PkgConfig::EPOXY)
# HTTP goes through the browser's fetch (platform/net), built into emscripten's runtime.
runner_web_target(PkgConfig::CURL)
runner_web_target(PkgConfig::HTTPLIB)

# Exceptions are caught (the JSON parsers report through them) with WebAssembly's own
# exception handling, which costs nothing until one is thrown.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
# The coroutines hand control from one to the next with a tail call (symmetric
# transfer), which WebAssembly has as its own feature (Chrome 112, Firefox 121,
# Safari 18.2). The compiler warns that the experimental names will go; they are
# the only ones this C++ library has (cmake/web/include/coroutine).
add_compile_options(-mtail-call -Wno-deprecated-experimental-coroutine)
# EM_ASM's arguments are written $0, $1...
add_compile_options(-Wno-dollar-in-identifier-extension)
add_link_options(-mtail-call)
