// What a platform adds to a window the host has just opened, beyond GLFW's own callbacks (a
// browser's page: the canvas's size, touch). One implementation per platform kind.
#pragma once

class OxGlfwGame;

// The platform's window hints, given after the host's own and before the window opens.
void ox_os_WindowHints(bool fullscreen);
// Called once the window is open and the host's GLFW callbacks are in place.
void ox_os_WindowOpened(OxGlfwGame* host);
