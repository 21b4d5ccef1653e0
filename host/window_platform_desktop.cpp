// The desktop's window: opened at the monitor's content scale, and nothing beyond GLFW's
// callbacks once open (GLFW 3 reports no touches).
#include "host/window_platform.h"

#include <GLFW/glfw3.h>

// A window asked for in design pixels opens at the monitor's content scale (twice the size on a
// 200 % desktop), as the player's other programs do; full screen takes the mode as it is.
void ox_os_WindowHints(bool fullscreen) {
  glfwWindowHint(GLFW_SCALE_TO_MONITOR, fullscreen ? GLFW_FALSE : GLFW_TRUE);
}

void ox_os_WindowOpened(OxGlfwGame*) {}
