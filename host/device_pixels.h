// Window coordinates and device pixels: on a scaled desktop the window system may report the
// pointer and the window's size in units other than the framebuffer's pixels, which the game
// draws in and measures its screen by; the pointer is carried over into those pixels.
#pragma once

// A coordinate along one axis of a window `windowExtent` units long whose framebuffer is
// `deviceExtent` pixels long, in whole device pixels (truncated, as pointer events carry them).
// Unknown extents (a window not measured yet) leave the coordinate as it is.
inline int WindowToDevicePixels(double coord, int windowExtent, int deviceExtent) {
  if (windowExtent <= 0 || deviceExtent <= 0) return static_cast<int>(coord);
  return static_cast<int>(coord * deviceExtent / windowExtent);
}
