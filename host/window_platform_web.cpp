// The page's canvas as the window: its drawing size follows the browser window's size times the
// device pixel ratio (so the loader picks its resolution level from real device pixels), and the
// browser's touch events go into the input device's touch slots.
#include <GLFW/glfw3.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>

#include "host/host_game.h"
#include "host/window_platform.h"

namespace {

constexpr char kCanvas[] = "#canvas";
// The input device has 32 touch slots; a finger beyond them is not followed.
constexpr int kTouchSlots = 32;
constexpr long kNoFinger = -1;

// The browser's identifier of the finger in each slot.
long fingerInSlot[kTouchSlots];

int SlotOf(long identifier, bool claim) {
  for (int i = 0; i < kTouchSlots; ++i) {
    if (fingerInSlot[i] == identifier) return i;
  }
  if (!claim) return -1;
  for (int i = 0; i < kTouchSlots; ++i) {
    if (fingerInSlot[i] == kNoFinger) {
      fingerInSlot[i] = identifier;
      return i;
    }
  }
  return -1;
}

// The canvas's size in device pixels, from its size on the page.
void CanvasDevicePixels(int* width, int* height) {
  double cssWidth = 0, cssHeight = 0;
  emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
  const double ratio = emscripten_get_device_pixel_ratio();
  *width = static_cast<int>(std::lround(cssWidth * ratio));
  *height = static_cast<int>(std::lround(cssHeight * ratio));
}

void FollowPageSize() {
  OxGlfwGame* host = OxGlfwGame::_glfwGame;
  if (!host || !host->Window()) return;
  int width = 0, height = 0;
  CanvasDevicePixels(&width, &height);
  if (width <= 0 || height <= 0) return;
  // Set on the canvas itself: GLFW's resize takes a size equal to the screen's as a request for
  // full screen, which a page may only make from a gesture.
  emscripten_set_canvas_element_size(kCanvas, width, height);
  host->SurfaceResized(width, height);
}

EM_BOOL OnResize(int, const EmscriptenUiEvent*, void*) {
  FollowPageSize();
  return EM_FALSE;
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void*) {
  OxGlfwGame* host = OxGlfwGame::_glfwGame;
  if (!host) return EM_TRUE;
  int width = 0, height = 0;
  CanvasDevicePixels(&width, &height);
  const double ratio = emscripten_get_device_pixel_ratio();
  const bool down = type == EMSCRIPTEN_EVENT_TOUCHSTART;
  const bool up = type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL;
  for (int t = 0; t < e->numTouches; ++t) {
    const EmscriptenTouchPoint& p = e->touches[t];
    if (!p.isChanged) continue;
    const int slot = SlotOf(p.identifier, down);
    if (slot < 0) continue;
    const float x = static_cast<float>(p.targetX * ratio);
    const float y = static_cast<float>(p.targetY * ratio);
    const int event = down ? c_OxGameEvent::m_TouchDown
                           : up ? c_OxGameEvent::m_TouchUp : c_OxGameEvent::m_TouchMove;
    host->TouchEvent(event, slot, x, y);
    if (up) fingerInSlot[slot] = kNoFinger;
  }
  return EM_TRUE;  // no scrolling, zooming or mouse events made up from the touch
}

}  // namespace

// The canvas follows the page's size and pixel ratio itself (see FollowPageSize).
void ox_os_WindowHints(bool) {}

void ox_os_WindowOpened(OxGlfwGame*) {
  for (long& finger : fingerInSlot) finger = kNoFinger;
  FollowPageSize();
  emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnResize);
  emscripten_set_touchstart_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
  emscripten_set_touchend_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
  emscripten_set_touchmove_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
  emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
}
