// The loop's driver in a browser: one pass per animation frame (the page never blocks), the
// page's clock, and the page's visibility as the window's focus, so a hidden tab suspends the
// game (which saves) and a shown one resumes it. A runtime error ends the loop, not the page.
#include <GLFW/glfw3.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include "host/host_game.h"

namespace {

constexpr double kMillisPerSecond = 1000.0;
// emscripten_set_main_loop's frame rate 0: the browser's animation frames.
constexpr int kAnimationFrames = 0;

// The end of the first pass on the page's clock (which counts from navigation), kept as
// Module.qrFirstPassAt; and, only on a page that set window.qrRecordPasses before the game
// started (the benchmarks do), the last passes' durations (update and render, the GL calls'
// submission included) in a ring kept as Module.qrPassMs. A player's page makes no call for them.
constexpr int kPassesKept = 3600;

void RecordPass(double ms) {
  static const bool recording = EM_ASM_INT({
    Module.qrFirstPassAt = performance.now();
    return window.qrRecordPasses ? 1 : 0;
  });
  static int next = 0;
  if (!recording) return;
  EM_ASM({
    if (!Module.qrPassMs) Module.qrPassMs = [];
    Module.qrPassMs[$1] = $0;
  }, ms, next);
  next = (next + 1) % kPassesKept;
}

class PageLoopPlatform : public OxLoopPlatform {
 public:
  double Time() override { return emscripten_get_now() / kMillisPerSecond; }
  void Sleep(double) override {}  // never asked: SleepsUntilDue is false
  void SwapBuffers() override {}   // the browser shows the frame when the pass returns
  void PollEvents() override {}    // the page's events arrive between passes
  void WaitEvents() override {}
  bool WindowOpen() override {
    GLFWwindow* w = OxGlfwGame::_glfwGame ? OxGlfwGame::_glfwGame->Window() : nullptr;
    return w && !glfwWindowShouldClose(w);
  }
  bool WindowActive() override {
    EmscriptenVisibilityChangeEvent page;
    if (emscripten_get_visibility_status(&page) != EMSCRIPTEN_RESULT_SUCCESS) return true;
    return !page.hidden;
  }
  bool SleepsUntilDue() override { return false; }

  void RunPasses(void (*pass)(void*), void* arg) override {
    pass_ = pass;
    arg_ = arg;
    // Never returns: the caller's frame stays as it is while the page runs the passes.
    emscripten_set_main_loop_arg(Frame, this, kAnimationFrames, 1);
  }

 private:
  // Where the desktop's loop ends (the game closed its window, or a runtime error), the page's
  // loop stops and the runtime exits, which the page shows with a line to start again.
  static void Frame(void* self) {
    auto* table = static_cast<PageLoopPlatform*>(self);
    if (!table->WindowOpen()) {
      emscripten_cancel_main_loop();
      glfwTerminate();
      emscripten_force_exit(0);
      return;
    }
    try {
      const double start = emscripten_get_now();
      table->pass_(table->arg_);
      RecordPass(emscripten_get_now() - start);
    } catch (ThrowableObject* ex) {
      emscripten_cancel_main_loop();
      glfwTerminate();
      OxGlfwGame::_glfwGame->Die(ex);
    }
  }

  void (*pass_)(void*) = nullptr;
  void* arg_ = nullptr;
};

}  // namespace

OxLoopPlatform* ox_loop_Platform() {
  static PageLoopPlatform platform;
  return &platform;
}
