// The loop's driver on the desktop (POSIX and Windows alike): GLFW's clock, event step, focus and
// buffer swap, and a plain thread sleep between frames.
#include <GLFW/glfw3.h>

#include <chrono>
#include <thread>

#include "host/host_game.h"

namespace {

// The production table of the loop: GLFW's clock, event step, focus and buffer swap.
class GlfwLoopPlatform : public OxLoopPlatform {
 public:
  double Time() override { return glfwGetTime(); }
  void Sleep(double seconds) override {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  }
  void SwapBuffers() override {
    if (GLFWwindow* w = Window()) glfwSwapBuffers(w);
  }
  void PollEvents() override { glfwPollEvents(); }
  void WaitEvents() override { glfwWaitEvents(); }
  bool WindowOpen() override {
    GLFWwindow* w = Window();
    return w && !glfwWindowShouldClose(w);
  }
  bool WindowActive() override {
    if (!Window()) return false;
    const OxGlfwGame::WindowState& state = OxGlfwGame::_glfwGame->CachedWindowState();
    return state.focused && !state.iconified;
  }

 private:
  static GLFWwindow* Window() {
    return OxGlfwGame::_glfwGame ? OxGlfwGame::_glfwGame->Window() : nullptr;
  }
};


}  // namespace

OxLoopPlatform* ox_loop_Platform() {
  static GlfwLoopPlatform platform;
  return &platform;
}
