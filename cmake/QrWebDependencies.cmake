# The outside libraries of the browser build, under the names the layers link. Emscripten's
# built-in GLFW 3, OpenAL and WebGL need no download; stb comes from Debian's headers, reached
# through a folder of its own so the rest of /usr/include stays out of the browser build.
add_library(PkgConfig::QR_GLFW3 INTERFACE IMPORTED)
target_link_options(PkgConfig::QR_GLFW3 INTERFACE "SHELL:-s USE_GLFW=3")

add_library(PkgConfig::QR_OPENAL INTERFACE IMPORTED)
target_link_libraries(PkgConfig::QR_OPENAL INTERFACE openal)

# WebGL 1 is OpenGL ES 2.0; emscripten links its GL library by itself.
add_library(PkgConfig::QR_GLESV2 INTERFACE IMPORTED)
target_link_options(PkgConfig::QR_GLESV2 INTERFACE "SHELL:-s MIN_WEBGL_VERSION=1"
  "SHELL:-s MAX_WEBGL_VERSION=1")

set(QR_STB_HEADERS /usr/include/stb CACHE PATH "Debian's stb headers (libstb-dev)")
if(NOT EXISTS ${QR_STB_HEADERS}/stb_image.h)
  message(FATAL_ERROR "stb headers not found in ${QR_STB_HEADERS}: install libstb-dev")
endif()
set(qr_stb_root ${CMAKE_BINARY_DIR}/stb-include)
file(MAKE_DIRECTORY ${qr_stb_root})
file(CREATE_LINK ${QR_STB_HEADERS} ${qr_stb_root}/stb SYMBOLIC)
add_library(PkgConfig::QR_STB INTERFACE IMPORTED)
target_include_directories(PkgConfig::QR_STB INTERFACE ${qr_stb_root})

# No worker threads in the browser build.
add_library(Threads::Threads INTERFACE IMPORTED)

# Debian links stb's compiled library on the desktop (-lstb); the browser build compiles the two
# parts the host uses, the image reader and the Ogg Vorbis reader, from the same headers.
set(qr_stb_source ${CMAKE_BINARY_DIR}/stb-include/qr_web_stb.c)
file(WRITE ${qr_stb_source}
  "/* stb's image and Ogg Vorbis readers, compiled for the browser build. */\n"
  "#define STB_IMAGE_IMPLEMENTATION\n#include <stb/stb_image.h>\n#include <stb/stb_vorbis.h>\n")
add_library(qr_web_stb STATIC ${qr_stb_source})
target_include_directories(qr_web_stb PRIVATE ${qr_stb_root})
target_compile_options(qr_web_stb PRIVATE -w)
target_link_libraries(PkgConfig::QR_STB INTERFACE qr_web_stb)
