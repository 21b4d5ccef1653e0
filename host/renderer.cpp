// The batching renderer: vertex generation on the CPU, one batch of one kind and
// one texture, and the textures' lazy (re)creation from their CPU copies.
#include "host/renderer.h"

#include <GLFW/glfw3.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "host/host_game.h"
#include "host/renderer_backend.h"

namespace {

// Full circle in single precision, as the oval's vertex angles are computed.
constexpr float kTwoPi = 6.2831855f;
// Points and lines sit on pixel centres.
constexpr float kPixelCentre = 0.5f;
// Oval vertex counts: at least 12, at most one batch, otherwise a multiple of 4.
constexpr int kOvalMinVertices = 12;
// A summed radius of 11 or less gets the minimum of 12 vertices; at 12 to 15 the rounding below
// also gives 12, so the count only grows from 16 on.
constexpr int kOvalMinSegments = 11;
// Counts between the minimum and a full batch are rounded down to a multiple of this, so a summed
// radius of 27 gives 24 vertices.
constexpr int kOvalVertexStep = 4;
// Largest component value of an 8-bit colour channel.
constexpr int kChannelMax = 255;
// The float form divides Cls components into GL's 0 to 1 range and turns alpha into its byte in
// PackColor.
constexpr float kChannelMaxF = 255.0f;
// Bytes of one RGBA pixel in the CPU copy.
constexpr int kRgbaBytes = 4;

// n & (n - 1) clears the lowest set bit, so it is zero only with a single bit set: 64 & 63 is 0,
// while 96 & 95 is 64.
bool IsPowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

// Next power of two at or above n; a size below 2 becomes 1.
int PowerOfTwoAtLeast(int n) {
  // Doubles from 1 until it reaches n, so 100 gives 128 and 64 stays 64.
  int p = 1;
  while (p < n) p <<= 1;
  return p;
}

// Premultiplies colour by alpha in place, for the two depths that carry alpha.
void Premultiply(unsigned char* p, int pixels, int depth) {
  // Integer product then division truncates, so a channel of 200 under alpha 128 becomes 200 * 128
  // / 255 = 100. Depths 1 and 3 have no alpha and are left as they are.
  if (depth == 4) {
    for (int i = 0; i < pixels; ++i, p += 4) {
      int a = p[3];
      p[0] = static_cast<unsigned char>(p[0] * a / kChannelMax);
      p[1] = static_cast<unsigned char>(p[1] * a / kChannelMax);
      p[2] = static_cast<unsigned char>(p[2] * a / kChannelMax);
    }
  } else if (depth == 2) {
    for (int i = 0; i < pixels; ++i, p += 2) {
      p[0] = static_cast<unsigned char>(p[0] * p[1] / kChannelMax);
    }
  }
}

// True when rows r = 0..h-1 of w elements at offset + r * pitch all lie in an
// array of `length` elements. Rows are linear in r, so the first and the last
// row bound all of them.
bool RowsFit(int length, int offset, int w, int h, int pitch) {
  // The products are taken in long long so a large pitch times h cannot overflow int. A negative
  // pitch puts the last row before the first, which is why lo and hi are taken as the lesser and
  // the greater. With length 100, offset 10, w 5, h 3 and pitch 20 the rows span 10 to 55, which
  // fits.
  if (w <= 0 || h <= 0) return false;
  long long first = offset;
  long long last = static_cast<long long>(offset) + static_cast<long long>(h - 1) * pitch;
  long long lo = first < last ? first : last;
  long long hi = (first < last ? last : first) + w;
  return lo >= 0 && hi <= length;
}

}  // namespace

// ---------------------------------------------------------------------------
// gxtkSurface

bool gxtkSurface::refuseNonPowerOfTwo = false;

// Releases the texture and frees the CPU copy.
gxtkSurface::~gxtkSurface() { Discard(); }

// Width, height and format stay, so a later Bind makes a texture of the old size with nothing
// uploaded.
int gxtkSurface::Discard() {
  ReleaseTexture();
  std::free(data);
  data = nullptr;
  return 0;
}

void gxtkSurface::ReleaseTexture() {
  // A texture of an earlier GL context went away with that context.
  if (seq != -1 && seq == glfwGraphicsSeq) {
    // A texture is deleted only while its own context is the current one.
    gxtk_backend::DeleteTexture(texture);
  }
  // Setting seq to -1 makes the next Bind create the texture anew.
  seq = -1;
  texture = 0;
}

int gxtkSurface::Width() { return width; }
int gxtkSurface::Height() { return height; }
// Loading is finished inside LoadSurface, so a surface is always reported as loaded.
int gxtkSurface::Loaded() { return 1; }
// Bind creates the texture in the current context from the CPU copy.
void gxtkSurface::OnUnsafeLoadComplete() { Bind(); }

// The format is checked before anything is freed, so a refused depth leaves the surface as it was
// and `pixels` with the caller.
bool gxtkSurface::SetData(unsigned char* pixels, int w, int h, int d) {
  int fmt = gxtk_backend::TextureFormat(d);
  if (fmt == 0 || pixels == nullptr || w <= 0 || h <= 0) return false;
  std::free(data);
  data = pixels;
  width = w;
  height = h;
  depth = d;
  format = fmt;
  // Premultiplied once here, so every upload and draw matches the premultiplied-alpha blending.
  Premultiply(data, w * h, d);
  return true;
}

// Only RGBA surfaces take ARGB writes. Testing x > width - w instead of x + w > width keeps the
// sum from overflowing; with width 64 and w 16, x 48 passes and x 49 is refused.
void gxtkSurface::SetSubData(int x, int y, int w, int h, const int* src, int pitch) {
  if (format != gxtk_backend::TextureFormat(kRgbaBytes) || src == nullptr) return;
  if (w <= 0 || h <= 0 || x < 0 || y < 0 || x > width - w || y > height - h) return;
  // A surface from CreateSurface has no CPU copy until its first write; calloc makes it
  // transparent black.
  if (data == nullptr) {
    data = static_cast<unsigned char*>(std::calloc(static_cast<size_t>(width) * height, kRgbaBytes));
    if (data == nullptr) return;
  }
  for (int row = 0; row < h; ++row) {
    const int* in = src + static_cast<long>(row) * pitch;
    unsigned char* out = data + (static_cast<size_t>(y + row) * width + x) * kRgbaBytes;
    for (int col = 0; col < w; ++col, out += kRgbaBytes) {
      // An ARGB integer becomes bytes red, green, blue, alpha, premultiplied: 0x80FF0000 gives
      // alpha 128 and red 255 * 128 / 255 = 128.
      uint32_t argb = static_cast<uint32_t>(in[col]);
      int a = (argb >> 24) & 0xff;
      out[0] = static_cast<unsigned char>(((argb >> 16) & 0xff) * a / kChannelMax);
      out[1] = static_cast<unsigned char>(((argb >> 8) & 0xff) * a / kChannelMax);
      out[2] = static_cast<unsigned char>((argb & 0xff) * a / kChannelMax);
      out[3] = static_cast<unsigned char>(a);
    }
  }
  // Without a texture in this context, Bind later uploads the whole copy, written rows included.
  if (seq != glfwGraphicsSeq) return;  // uploaded whole when next bound
  gxtk_backend::BindTexture(texture);
  // Equal widths force x to 0, so the rows are contiguous in the copy and go in one upload;
  // otherwise each row is sent alone, as Upload takes tightly packed pixels.
  if (w == width) {
    gxtk_backend::Upload(format, x, y, w, h, data + static_cast<size_t>(y) * width * kRgbaBytes);
  } else {
    for (int row = 0; row < h; ++row) {
      gxtk_backend::Upload(format, x, y + row, w, 1,
                           data + (static_cast<size_t>(y + row) * width + x) * kRgbaBytes);
    }
  }
}

void gxtkSurface::Bind() {
  // seq is left unchanged, so a call once a context exists creates the texture.
  if (glfwGraphicsSeq == 0) return;  // no window, no GL context yet
  if (seq == glfwGraphicsSeq) {
    gxtk_backend::BindTexture(texture);
    return;
  }
  // The texture is missing in this GL context: make it from the CPU copy.
  seq = glfwGraphicsSeq;
  // NewTexture leaves the texture bound, so AllocateTexture and Upload below act on it.
  texture = gxtk_backend::NewTexture();

  int texw = width;
  int texh = height;
  // The exact size is tried first; when GL refuses it, each side is rounded up to a power of two,
  // so a 100 x 60 image gets a 128 x 64 texture.
  bool refused = !gxtk_backend::AllocateTexture(format, texw, texh);
  if (refuseNonPowerOfTwo && !(IsPowerOfTwo(texw) && IsPowerOfTwo(texh))) refused = true;
  if (refused) {
    texw = PowerOfTwoAtLeast(texw);
    texh = PowerOfTwoAtLeast(texh);
    gxtk_backend::AllocateTexture(format, texw, texh);
  }
  // The scales come from the allocated size, so a 100-texel-wide image in a 128-wide texture ends
  // at u = 100 / 128 = 0.78125.
  uscale = 1.0f / texw;
  vscale = 1.0f / texh;

  // Only the image area is uploaded; any power-of-two padding lies outside the coordinates the
  // draws use.
  if (data != nullptr) gxtk_backend::Upload(format, 0, 0, width, height, data);
}

// ---------------------------------------------------------------------------
// gxtkGraphics

gxtkGraphics::gxtkGraphics() {
  // Each quad's four vertices become triangles (0, 1, 2) and (0, 2, 3). Every quad batch starts at
  // vertex 0, so one list built here serves all of them; the last quad's base, 1020, fits in 16
  // bits.
  for (int q = 0; q < kBatchQuads; ++q) {
    uint16_t* i = quadIndices + q * 6;
    uint16_t base = static_cast<uint16_t>(q * 4);
    i[0] = base;
    i[1] = static_cast<uint16_t>(base + 1);
    i[2] = static_cast<uint16_t>(base + 2);
    i[3] = base;
    i[4] = static_cast<uint16_t>(base + 2);
    i[5] = static_cast<uint16_t>(base + 3);
  }
  std::memset(vertices, 0, sizeof(vertices));
  // Leaves the size at 0 when no context is current yet.
  ReadWindowSize();
}

void gxtkGraphics::mark() {
  // Also marks primSurf, the surface the batch still draws from until it is flushed.
  Object::mark();
  gc_mark_q(primSurf);
}

void gxtkGraphics::ReadWindowSize() {
  // The renderer draws into the current context, so its window is the one measured.
  GLFWwindow* window = glfwGetCurrentContext();
  if (window == nullptr) return;
  // The framebuffer's pixels (more than the window's units on a scaled desktop); the host's
  // window as its events reported it, without asking the X server.
  const OxGlfwGame* host = OxGlfwGame::_glfwGame;
  // For the host's own window the size comes from its cached event state; any other current window
  // is asked through GLFW.
  if (host && host->Window() == window) {
    width = host->CachedWindowState().framebufferWidth;
    height = host->CachedWindowState().framebufferHeight;
    return;
  }
  glfwGetFramebufferSize(window, &width, &height);
}

int gxtkGraphics::Width() { return width; }
int gxtkGraphics::Height() { return height; }

int gxtkGraphics::BeginRender() {
  // The size is read every frame, so the viewport and projection follow a resize.
  ReadWindowSize();
  gxtk_backend::BeginFrame(width, height);
  primCount = 0;
  return 1;
}

int gxtkGraphics::EndRender() {
  // Sends the frame's last batch.
  Flush();
  return 0;
}

int gxtkGraphics::DiscardGraphics() { return 0; }

gxtkSurface* gxtkGraphics::LoadSurface(String path) {
  // On a failed load the function returns null.
  gxtkSurface* surface = new gxtkSurface();
  if (!LoadSurface__UNSAFE__(surface, path)) return nullptr;
  // Bound at once so the texture exists in the current context before the first draw.
  surface->Bind();
  return surface;
}

gxtkSurface* gxtkGraphics::CreateSurface(int w, int h) {
  // No CPU copy is made here; the texture gets the given size with nothing uploaded, until
  // SetSubData writes into it.
  gxtkSurface* surface = new gxtkSurface();
  surface->width = w;
  surface->height = h;
  surface->depth = kRgbaBytes;
  surface->format = gxtk_backend::TextureFormat(kRgbaBytes);
  surface->Bind();
  return surface;
}

bool gxtkGraphics::LoadSurface__UNSAFE__(gxtkSurface* surface, String path) {
  // Image data comes through the running game; with none there is nothing to load.
  if (surface == nullptr || OxGame::_game == nullptr) return false;
  int w = 0, h = 0, d = 0;
  unsigned char* pixels = OxGame::_game->LoadImageData(path, &w, &h, &d);
  if (pixels == nullptr) return false;
  if (!surface->SetData(pixels, w, h, d)) {
    // A refused SetData leaves the pixels with the caller, so they are freed here.
    std::free(pixels);
    return false;
  }
  return true;
}

int gxtkGraphics::Cls(float cr, float cg, float cb) {
  primCount = 0;  // what was batched this frame is dropped unseen
  gxtk_backend::Clear(cr / kChannelMaxF, cg / kChannelMaxF, cb / kChannelMaxF);
  return 0;
}

static uint32_t PackColor(float r, float g, float b, float a) {
  // Channels 0 to 255 are multiplied by alpha 0 to 1 and truncated, with no clamping: red 255 at
  // alpha 0.5 gives 127, and alpha itself becomes 127.
  return static_cast<uint32_t>(static_cast<int>(kChannelMaxF * a)) << 24 |
         static_cast<uint32_t>(static_cast<int>(b * a)) << 16 |
         static_cast<uint32_t>(static_cast<int>(g * a)) << 8 |
         static_cast<uint32_t>(static_cast<int>(r * a));
}

int gxtkGraphics::SetAlpha(float a) {
  alpha = a;
  // Colour and alpha changes never flush, as each vertex carries its own packed colour.
  color = PackColor(r, g, b, alpha);
  return 0;
}

int gxtkGraphics::SetColor(float cr, float cg, float cb) {
  r = cr;
  g = cg;
  b = cb;
  color = PackColor(r, g, b, alpha);
  return 0;
}

int gxtkGraphics::SetBlend(int blend) {
  // Flushes first so what is batched draws with the old blend; any value other than additive means
  // alpha blending.
  Flush();
  gxtk_backend::SetBlend(blend == gxtkBlendAdditive ? gxtkBlendAdditive : gxtkBlendAlpha);
  return 0;
}

int gxtkGraphics::SetScissor(int x, int y, int w, int h) {
  Flush();
  // A scissor covering the whole window turns scissoring off. y is turned bottom up for GL: in a
  // 480-high window, y 10 and h 100 give 370.
  const bool whole = x == 0 && y == 0 && w == Width() && h == Height();
  gxtk_backend::SetScissor(!whole, x, Height() - y - h, w, h);
  return 0;
}

int gxtkGraphics::SetMatrix(float mix, float miy, float mjx, float mjy, float mtx, float mty) {
  ix = mix;
  iy = miy;
  jx = mjx;
  jy = mjy;
  tx = mtx;
  ty = mty;
  // The flag lets PutVertex skip the multiplication under the identity matrix.
  tformed = !(ix == 1 && iy == 0 && jx == 0 && jy == 1 && tx == 0 && ty == 0);
  return 0;
}

gxtkVertex* gxtkGraphics::Reserve(int kind, int count, gxtkSurface* surface) {
  // Appends when kind, texture and room all match; otherwise flushes and starts a new batch at
  // vertex 0. Polygons use their vertex count as kind, so polygons of different sizes never share
  // a batch. The caller must fill all `count` vertices, and count may not exceed kBatchVertices.
  if (kind == primType && surface == primSurf && primCount + count <= kBatchVertices) {
    gxtkVertex* v = vertices + primCount;
    primCount += count;
    return v;
  }
  Flush();
  primType = kind;
  gc_assign(primSurf, surface);
  primCount = count;
  return vertices;
}

inline void gxtkGraphics::PutVertex(gxtkVertex* out, float x, float y, float u, float v) const {
  if (tformed) {
    // Transformed as x' = ix * x + jx * y + tx and y' = iy * x + jy * y + ty.
    out->x = ix * x + jx * y + tx;
    out->y = iy * x + jy * y + ty;
  } else {
    out->x = x;
    out->y = y;
  }
  out->u = u;
  out->v = v;
  out->color = color;
}

void gxtkGraphics::Flush() {
  if (primCount == 0) return;
  // The texture is bound only now, as Reserve merely records it.
  if (primSurf != nullptr) primSurf->Bind();
  gxtk_backend::Submit(vertices, primCount, primSurf != nullptr);
  std::chrono::steady_clock::time_point start;
  if (stats.timeSubmits) start = std::chrono::steady_clock::now();
  switch (primType) {
    case gxtkPrimPoints:
      gxtk_backend::DrawArrays(gxtk_backend::kDrawPoints, 0, primCount);
      ++stats.drawCalls;
      break;
    case gxtkPrimLines:
      gxtk_backend::DrawArrays(gxtk_backend::kDrawLines, 0, primCount);
      ++stats.drawCalls;
      break;
    case gxtkPrimTriangles:
      gxtk_backend::DrawArrays(gxtk_backend::kDrawTriangles, 0, primCount);
      ++stats.drawCalls;
      break;
    case gxtkPrimQuads:
      gxtk_backend::DrawQuads(primCount / 4, quadIndices, kQuadIndices);
      ++stats.drawCalls;
      break;
    default:
      // Each polygon of primType vertices is one fan: three pentagons in 15 vertices draw fans at
      // 0, 5 and 10.
      for (int first = 0; first + primType <= primCount; first += primType) {
        gxtk_backend::DrawArrays(gxtk_backend::kDrawFan, first, primType);
        ++stats.drawCalls;
      }
      break;
  }
  // The time covers only the draw calls, not Submit.
  if (stats.timeSubmits) {
    stats.submitNanos += std::chrono::duration_cast<std::chrono::nanoseconds>(
                             std::chrono::steady_clock::now() - start)
                             .count();
  }
  ++stats.flushes;
  gxtk_backend::EndSubmit();
  primCount = 0;
}

int gxtkGraphics::DrawPoint(float x, float y) {
  gxtkVertex* v = Reserve(gxtkPrimPoints, 1, nullptr);
  PutVertex(v, x, y, 0, 0);
  // The half-pixel offset is added after the matrix, so it is always half a window pixel.
  v->x += kPixelCentre;
  v->y += kPixelCentre;
  return 0;
}

int gxtkGraphics::DrawLine(float x1, float y1, float x2, float y2) {
  gxtkVertex* v = Reserve(gxtkPrimLines, 2, nullptr);
  PutVertex(v, x1, y1, 0, 0);
  PutVertex(v + 1, x2, y2, 0, 0);
  for (int i = 0; i < 2; ++i) {
    v[i].x += kPixelCentre;
    v[i].y += kPixelCentre;
  }
  return 0;
}

int gxtkGraphics::DrawRect(float x, float y, float w, float h) {
  // Untextured rectangles batch as quads with corners clockwise on screen.
  gxtkVertex* v = Reserve(gxtkPrimQuads, 4, nullptr);
  PutVertex(v, x, y, 0, 0);
  PutVertex(v + 1, x + w, y, 0, 0);
  PutVertex(v + 2, x + w, y + h, 0, 0);
  PutVertex(v + 3, x, y + h, 0, 0);
  return 0;
}

int gxtkGraphics::OvalVertexCount(float xr, float yr) const {
  int s;
  if (tformed) {
    // Under a matrix the radii are measured as the lengths of the transformed axis vectors, so a
    // scaled oval gets more vertices.
    float ilen = std::sqrt((ix * xr) * (ix * xr) + (iy * xr) * (iy * xr));
    float jlen = std::sqrt((jx * yr) * (jx * yr) + (jy * yr) * (jy * yr));
    float sum = ilen + jlen;
    // A non-finite or enormous size takes the largest count.
    s = std::isfinite(sum) && sum < kBatchVertices + 1 ? static_cast<int>(sum) : kBatchVertices + 1;
  } else {
    float ax = std::fabs(std::trunc(xr));
    float ay = std::fabs(std::trunc(yr));
    float sum = ax + ay;
    s = std::isfinite(sum) && sum < kBatchVertices + 1 ? static_cast<int>(sum) : kBatchVertices + 1;
  }
  if (s <= kOvalMinSegments) return kOvalMinVertices;
  if (s > kBatchVertices) return kBatchVertices;
  // Untransformed radii 30 and 20 sum to 50, which rounds down to 48 vertices.
  return s / kOvalVertexStep * kOvalVertexStep;
}

int gxtkGraphics::DrawOval(float x, float y, float w, float h) {
  float xr = w / 2;
  float yr = h / 2;
  float cx = x + xr;
  float cy = y + yr;
  int n = OvalVertexCount(xr, yr);
  // The kind is the vertex count, so ovals of the same count batch together as fans.
  gxtkVertex* v = Reserve(n, n, nullptr);
  for (int i = 0; i < n; ++i) {
    float th = static_cast<float>(i) * kTwoPi / static_cast<float>(n);
    // Subtracting the sine turns the angle upward on screen, since y grows downward.
    PutVertex(v + i, cx + std::cos(th) * xr, cy - std::sin(th) * yr, 0, 0);
  }
  return 0;
}

int gxtkGraphics::DrawPoly(Array<float> xy) {
  int n = xy.Length() / 2;
  // Polygons larger than one batch, or without a whole vertex, are dropped; a trailing odd value
  // is ignored.
  if (n < 1 || n > kBatchVertices) return 0;
  gxtkVertex* v = Reserve(n, n, nullptr);
  for (int i = 0; i < n; ++i) {
    PutVertex(v + i, xy[i * 2], xy[i * 2 + 1], 0, 0);
  }
  return 0;
}

int gxtkGraphics::DrawPoly2(Array<float> xyuv, gxtkSurface* surface, int srcx, int srcy) {
  int n = xyuv.Length() / 4;
  if (n < 1 || n > kBatchVertices || surface == nullptr) return 0;
  // The texture's size (and so its scale) is settled when it is bound.
  if (surface->seq != glfwGraphicsSeq) surface->Bind();
  gxtkVertex* v = Reserve(n, n, surface);
  for (int i = 0; i < n; ++i) {
    // srcx and srcy shift the texel coordinates before scaling to the texture's 0 to 1 range.
    PutVertex(v + i, xyuv[i * 4], xyuv[i * 4 + 1], (xyuv[i * 4 + 2] + srcx) * surface->uscale,
              (xyuv[i * 4 + 3] + srcy) * surface->vscale);
  }
  return 0;
}

int gxtkGraphics::DrawSurface(gxtkSurface* surface, float x, float y) {
  if (surface == nullptr) return 0;
  if (surface->seq != glfwGraphicsSeq) surface->Bind();
  float w = static_cast<float>(surface->width);
  float h = static_cast<float>(surface->height);
  // The far corner is the image's own size in texture coordinates, not 1, so padding is not drawn.
  float u1 = w * surface->uscale;
  float v1 = h * surface->vscale;
  gxtkVertex* v = Reserve(gxtkPrimQuads, 4, surface);
  PutVertex(v, x, y, 0, 0);
  PutVertex(v + 1, x + w, y, u1, 0);
  PutVertex(v + 2, x + w, y + h, u1, v1);
  PutVertex(v + 3, x, y + h, 0, v1);
  return 0;
}

int gxtkGraphics::DrawSurface2(gxtkSurface* surface, float x, float y, int srcx, int srcy,
                               int srcw, int srch) {
  if (surface == nullptr) return 0;
  if (surface->seq != glfwGraphicsSeq) surface->Bind();
  float w = static_cast<float>(srcw);
  float h = static_cast<float>(srch);
  // The source rectangle is given in texels and scaled to the allocated texture size.
  float u0 = srcx * surface->uscale;
  float u1 = (srcx + srcw) * surface->uscale;
  float v0 = srcy * surface->vscale;
  float v1 = (srcy + srch) * surface->vscale;
  gxtkVertex* v = Reserve(gxtkPrimQuads, 4, surface);
  PutVertex(v, x, y, u0, v0);
  PutVertex(v + 1, x + w, y, u1, v0);
  PutVertex(v + 2, x + w, y + h, u1, v1);
  PutVertex(v + 3, x, y + h, u0, v1);
  return 0;
}

int gxtkGraphics::ReadPixels(Array<int> pixels, int x, int y, int w, int h, int offset,
                             int pitch) {
  // Pending draws are flushed so they appear in what is read.
  Flush();
  if (!RowsFit(pixels.Length(), offset, w, h, pitch)) return 0;
  // GL rows run bottom up: read each window row straight into its array row.
  for (int row = 0; row < h; ++row) {
    // Array row 0 is window row y, which GL counts as Height() - y - 1: 479 in a 480-high window
    // when y is 0.
    gxtk_backend::ReadRow(x, Height() - y - 1 - row, w, &pixels[offset + row * pitch]);
  }
  return 0;
}

int gxtkGraphics::WritePixels2(gxtkSurface* surface, Array<int> pixels, int x, int y, int w,
                               int h, int offset, int pitch) {
  // RowsFit bounds the array; SetSubData bounds the rectangle against the surface.
  if (surface == nullptr || !RowsFit(pixels.Length(), offset, w, h, pitch)) return 0;
  surface->SetSubData(x, y, w, h, &pixels[offset], pitch);
  return 0;
}
