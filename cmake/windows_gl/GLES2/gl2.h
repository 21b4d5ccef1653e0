// Windows ships no OpenGL ES headers: the calls the renderer's back ends share are OpenGL 1.1's
// (plus GL_CLAMP_TO_EDGE), so on Windows they come from its desktop GL headers.
#pragma once
#include <windows.h>
#include <GL/gl.h>
#include <GL/glext.h>
