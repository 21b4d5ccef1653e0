# Cross-building for 64-bit Windows with Debian's MinGW-w64 (posix threads, so std::thread
# works). The dependencies scripts/windows.sh builds are found under QR_WINDOWS_DEPS, and test
# programs run through Wine (scripts/wine-run.sh) when CTest starts them.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(QR_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${QR_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QR_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${QR_MINGW_TRIPLE}-windres)

set(QR_WINDOWS_DEPS "" CACHE PATH "Install prefix of the cross-built GLFW, OpenAL Soft and GoogleTest")
set(CMAKE_FIND_ROOT_PATH /usr/${QR_MINGW_TRIPLE} ${QR_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The C and C++ runtimes are linked in, so the program needs no MinGW DLL beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++ -static")
# The first argument names the folder of the dependencies' DLLs.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../../scripts/wine-run.sh ${QR_WINDOWS_DEPS}/bin)
