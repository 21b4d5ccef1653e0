// The GL calls both renderer back ends make the same way: clear, blend, scissor and textures.
// They are declared by the ES 2.0 header, a subset of what desktop GL exports too.
#include <GLES2/gl2.h>

#include "host/renderer_backend.h"

namespace gxtk_backend {

namespace {

// Most glGetError results drained before a texture allocation is checked.
constexpr int kMaxStaleErrors = 16;

void DrainGlErrors() {
  for (int i = 0; i < kMaxStaleErrors && glGetError() != GL_NO_ERROR; ++i) {
  }
}

}  // namespace

int TextureFormat(int depth) {
  switch (depth) {
    case 1: return GL_LUMINANCE;
    case 2: return GL_LUMINANCE_ALPHA;
    case 3: return GL_RGB;
    case 4: return GL_RGBA;
    default: return 0;
  }
}

void Clear(float r, float g, float b) {
  glClearColor(r, g, b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
}

void SetBlend(int blend) {
  if (blend == gxtkBlendAdditive) {
    glBlendFunc(GL_ONE, GL_ONE);
  } else {
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  }
}

void SetScissor(bool enabled, int x, int y, int w, int h) {
  if (!enabled) {
    glDisable(GL_SCISSOR_TEST);
    return;
  }
  glEnable(GL_SCISSOR_TEST);
  glScissor(x, y, w, h);
}

// Nearest filtering samples only the base level, so the texture is complete without mipmaps.
unsigned int NewTexture() {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return texture;
}

bool AllocateTexture(int format, int w, int h) {
  DrainGlErrors();
  glTexImage2D(GL_TEXTURE_2D, 0, format, w, h, 0, format, GL_UNSIGNED_BYTE, nullptr);
  return glGetError() == GL_NO_ERROR;
}

void Upload(int format, int x, int y, int w, int h, const unsigned char* pixels) {
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, format, GL_UNSIGNED_BYTE, pixels);
}

void BindTexture(unsigned int texture) { glBindTexture(GL_TEXTURE_2D, texture); }

void DeleteTexture(unsigned int texture) { glDeleteTextures(1, &texture); }

}  // namespace gxtk_backend
