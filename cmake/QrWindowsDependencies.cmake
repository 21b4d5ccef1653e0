# The Windows build's outside libraries, under the same target names the layers link on Debian:
# GLFW (static) and OpenAL Soft (a DLL) cross-built by scripts/windows.sh into QR_WINDOWS_DEPS,
# and the stb decoders compiled here from the headers of Debian's libstb-dev (which on Debian come
# as a shared library instead).
find_package(glfw3 CONFIG REQUIRED)
find_package(OpenAL CONFIG REQUIRED)

add_library(PkgConfig::QR_GLFW3 INTERFACE IMPORTED)
target_link_libraries(PkgConfig::QR_GLFW3 INTERFACE glfw)
add_library(PkgConfig::QR_OPENAL INTERFACE IMPORTED)
target_link_libraries(PkgConfig::QR_OPENAL INTERFACE OpenAL::OpenAL)

# The headers are reached as <stb/...> through a folder holding only a link to Debian's stb/, so
# no other header of the build machine is seen by the cross compiler.
set(QR_STB_HEADERS /usr/include/stb CACHE PATH "Debian's stb headers (libstb-dev)")
set(qr_stb_include ${CMAKE_BINARY_DIR}/stb-include)
file(MAKE_DIRECTORY ${qr_stb_include})
file(CREATE_LINK ${QR_STB_HEADERS} ${qr_stb_include}/stb SYMBOLIC)
add_library(qr_stb STATIC ${CMAKE_SOURCE_DIR}/cmake/stb_implementation.c)
target_include_directories(qr_stb SYSTEM PUBLIC ${qr_stb_include})
add_library(PkgConfig::QR_STB INTERFACE IMPORTED)
target_link_libraries(PkgConfig::QR_STB INTERFACE qr_stb)

# Winsock for the sockets, WaitOnAddress for the workers' wait.
set(QR_WINDOWS_SYSTEM_LIBS ws2_32 synchronization)

# MinGW's <time.h> offers localtime_r (the host's date) when asked for the thread-safe functions.
add_compile_definitions(_POSIX_THREAD_SAFE_FUNCTIONS=200112L)
# Windows' own GL header stops at OpenGL 1.1: every file that draws gets <GL/glext.h> after it,
# for the few later names the renderer uses (edge clamping, BGRA uploads, the mipmap level limit).
set_property(TARGET OpenGL::GL APPEND PROPERTY INTERFACE_COMPILE_OPTIONS
  "SHELL:-include GL/gl.h" "SHELL:-include GL/glext.h")
