// The small set of GL calls the batching renderer makes. One back end per host library fills the
// drawing half: renderer_gl1.cpp (fixed-function GL) or renderer_gles2.cpp (ES 2.0 / WebGL 1);
// the calls both make alike (clear, blend, scissor, textures) are in renderer_gl_common.cpp.
#pragma once

#include <cstdint>

#include "host/renderer.h"

namespace gxtk_backend {

// How a run of batched vertices is drawn.
enum DrawMode { kDrawPoints, kDrawLines, kDrawTriangles, kDrawFan };

// GLFW window hints for the context this back end draws with; set before a window opens.
void ContextHints();
// The GL texture format of a CPU copy with `depth` bytes per pixel (1 to 4), 0 for any other.
int TextureFormat(int depth);

// Starts a frame in a width x height window: viewport, a projection with the origin top left
// and y down, premultiplied-alpha blending, no texture, no scissor change.
void BeginFrame(int width, int height);
void Clear(float r, float g, float b);  // components 0 to 1, alpha 1
void SetBlend(int blend);               // gxtkBlendAlpha or gxtkBlendAdditive
// The scissor rectangle in GL's window coordinates (origin bottom left); off when `enabled` is false.
void SetScissor(bool enabled, int x, int y, int w, int h);

// Hands the batch's `count` vertices to GL before the draws of one flush. With `textured` the
// texture bound last is multiplied into the vertex colour; without, the vertex colour is drawn.
void Submit(const gxtkVertex* vertices, int count, bool textured);
void DrawArrays(DrawMode mode, int first, int count);
// Draws `quads` quads of the submitted vertices through the renderer's shared quad index list.
void DrawQuads(int quads, const uint16_t* quadIndices, int indexCount);
// Ends the draws of one flush.
void EndSubmit();

// Textures. NewTexture makes a texture with nearest filtering and clamped edges and leaves it
// bound; AllocateTexture gives the bound texture w x h texels and reports whether GL took that
// size; Upload writes rows of tightly packed pixels into the bound texture.
unsigned int NewTexture();
bool AllocateTexture(int format, int w, int h);
void Upload(int format, int x, int y, int w, int h, const unsigned char* pixels);
void BindTexture(unsigned int texture);
void DeleteTexture(unsigned int texture);

// Reads `w` pixels of window row `glY` (counted bottom up) from x on, as alpha-red-green-blue
// integers.
void ReadRow(int x, int glY, int w, int* out);

}  // namespace gxtk_backend
