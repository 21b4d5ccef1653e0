// The desktop's window needs nothing beyond GLFW's callbacks (GLFW 3 reports no touches).
#include "host/window_platform.h"

void ox_os_WindowOpened(OxGlfwGame*) {}
