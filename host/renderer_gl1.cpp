// The renderer's fixed-function back end (desktop OpenGL 1.x): client-side vertex arrays,
// texture environment modulate, the projection on GL's matrix stack.
#include <GL/gl.h>
#include <GLFW/glfw3.h>

#include "host/renderer_backend.h"

namespace gxtk_backend {

namespace {

// The near and far planes of the 2D projection.
constexpr double kNearPlane = -1;
constexpr double kFarPlane = 1;

// The batch the client arrays point into; set at BeginFrame, checked at Submit.
const gxtkVertex* arraysAt = nullptr;
bool textureOn = false;

void PointArraysAt(const gxtkVertex* vertices) {
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  glVertexPointer(2, GL_FLOAT, sizeof(gxtkVertex), &vertices[0].x);
  glTexCoordPointer(2, GL_FLOAT, sizeof(gxtkVertex), &vertices[0].u);
  glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(gxtkVertex), &vertices[0].color);
  arraysAt = vertices;
}

}  // namespace

void ContextHints() {}  // GLFW's default: a desktop OpenGL context of any version

void BeginFrame(int width, int height) {
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, width, height, 0, kNearPlane, kFarPlane);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  arraysAt = nullptr;  // pointed again at the next flush

  glEnable(GL_BLEND);
  SetBlend(gxtkBlendAlpha);
  glDisable(GL_TEXTURE_2D);
  textureOn = false;
}

void Submit(const gxtkVertex* vertices, int, bool textured) {
  // The arrays stay pointed at the batch; the draws read it in place.
  if (vertices != arraysAt) PointArraysAt(vertices);
  if (textured) glEnable(GL_TEXTURE_2D);
  textureOn = textured;
}

void DrawArrays(DrawMode mode, int first, int count) {
  static const GLenum kModes[] = {GL_POINTS, GL_LINES, GL_TRIANGLES, GL_TRIANGLE_FAN};
  glDrawArrays(kModes[mode], first, count);
}

void DrawQuads(int quads, const uint16_t* quadIndices, int) {
  constexpr int kIndicesPerQuad = 6;
  glDrawElements(GL_TRIANGLES, quads * kIndicesPerQuad, GL_UNSIGNED_SHORT, quadIndices);
}

void EndSubmit() {
  if (textureOn) glDisable(GL_TEXTURE_2D);
  textureOn = false;
}

void ReadRow(int x, int glY, int w, int* out) {
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  // BGRA bytes on a little-endian machine are ARGB integers.
  glReadPixels(x, glY, w, 1, GL_BGRA, GL_UNSIGNED_BYTE, out);
}

}  // namespace gxtk_backend
