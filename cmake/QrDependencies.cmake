# Every outside library the build uses, looked up once here; the folders link the imported
# targets by these names. The game and its data need only the first group. GoogleTest and the
# X client library come in with the test suites; the benchmarks' peers (Boehm GC, SDL2) are
# optional, and a benchmark whose peer is missing is left out.
# In a browser build (emscripten) the same names stand for emscripten's own GLFW 3, OpenAL on
# Web Audio and WebGL, and Debian's stb headers; nothing else is looked up.
if(EMSCRIPTEN)
  include(${CMAKE_CURRENT_LIST_DIR}/QrWebDependencies.cmake)
  return()
endif()

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

# The game and the data generator.
find_package(OpenGL REQUIRED)                                               # OpenGL::GL
if(WIN32)
  include(${CMAKE_SOURCE_DIR}/cmake/QrWindowsDependencies.cmake)
else()
  # OpenGL ES 2.0 (libgles-dev): required when it is the game's back end, otherwise the
  # renderer's tests build a second host library over it where it is found.
  if(QR_GL_BACKEND STREQUAL "gles2")
    pkg_check_modules(QR_GLESV2 REQUIRED IMPORTED_TARGET glesv2)            # PkgConfig::QR_GLESV2
  else()
    pkg_check_modules(QR_GLESV2 IMPORTED_TARGET glesv2)
  endif()
  pkg_check_modules(QR_GLFW3 REQUIRED IMPORTED_TARGET glfw3)                # PkgConfig::QR_GLFW3
  pkg_check_modules(QR_OPENAL REQUIRED IMPORTED_TARGET openal)              # PkgConfig::QR_OPENAL
  pkg_check_modules(QR_STB REQUIRED IMPORTED_TARGET stb)                    # PkgConfig::QR_STB
  pkg_check_modules(QR_VORBISENC REQUIRED IMPORTED_TARGET vorbisenc vorbis ogg)  # PkgConfig::QR_VORBISENC
endif()

# The test suites: GoogleTest, and Xlib for the window tests and the journeys.
if(BUILD_TESTING)
  find_package(GTest REQUIRED)
  include(GoogleTest)
  if(NOT WIN32)
    pkg_check_modules(QR_X11 REQUIRED IMPORTED_TARGET x11)                  # PkgConfig::QR_X11
  endif()
elseif(QR_BUILD_BENCHMARKS)
  pkg_check_modules(QR_X11 IMPORTED_TARGET x11)
endif()

# The benchmarks' peers.
if(QR_BUILD_BENCHMARKS)
  pkg_check_modules(QR_BDWGC IMPORTED_TARGET bdw-gc)                        # PkgConfig::QR_BDWGC
  pkg_check_modules(QR_SDL2 IMPORTED_TARGET sdl2)                           # PkgConfig::QR_SDL2
endif()
