// The desktop's table of pad mappings: GLFW's, which names a line it refuses through its error
// callback, caught here for that one line.
#include <GLFW/glfw3.h>

#include "host/pad_mappings.h"

namespace {

// The message of the GLFW error raised during the current line, if any.
std::string* lineError = nullptr;

void CaptureError(int, const char* description) {
  if (lineError && lineError->empty()) {
    *lineError = std::string("GLFW: ") + (description ? description : "");
  }
}

}  // namespace

std::string ApplyPadMapping(const std::string& line) {
  std::string why;
  GLFWerrorfun previous = glfwSetErrorCallback(CaptureError);
  lineError = &why;
  glfwUpdateGamepadMappings(line.c_str());
  lineError = nullptr;
  glfwSetErrorCallback(previous);
  return why;
}
