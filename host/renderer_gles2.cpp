// The renderer's OpenGL ES 2.0 / WebGL 1 back end: one shader pair (texture times vertex
// colour), the batch streamed through one vertex buffer, the projection as a uniform.
#include <GLES2/gl2.h>
#include <GLFW/glfw3.h>

#include <cstddef>
#include <cstring>

#include "host/host_game.h"
#include "host/renderer_backend.h"

namespace gxtk_backend {

namespace {

// The context this back end asks GLFW for.
constexpr int kEsMajorVersion = 2;
constexpr int kEsMinorVersion = 0;
// Vertex attribute slots, bound by name before the program links.
constexpr GLuint kPositionSlot = 0;
constexpr GLuint kTexCoordSlot = 1;
constexpr GLuint kColorSlot = 2;
constexpr int kIndicesPerQuad = 6;
// A 4 x 4 matrix, column-major as GLSL takes it.
constexpr int kMatrixFloats = 16;
// An opaque white texel: untextured draws sample it, so one shader serves both.
constexpr uint32_t kWhiteTexel = 0xFFFFFFFFu;

// Points are one pixel, as fixed-function GL draws them by default.
constexpr char kVertexShader[] = R"(
attribute vec2 a_position;
attribute vec2 a_texcoord;
attribute vec4 a_color;
uniform mat4 u_projection;
varying vec2 v_texcoord;
varying vec4 v_color;
void main() {
  v_texcoord = a_texcoord;
  v_color = a_color;
  gl_PointSize = 1.0;
  gl_Position = u_projection * vec4(a_position, 0.0, 1.0);
}
)";

constexpr char kFragmentShader[] = R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_texcoord;
varying vec4 v_color;
void main() {
  gl_FragColor = texture2D(u_texture, v_texcoord) * v_color;
}
)";

// What this back end made in the current GL context; `seq` tells when it must be made again.
struct ContextObjects {
  int seq = -1;
  GLuint program = 0;
  GLint projection = -1;
  GLuint vertexBuffer = 0;
  GLuint indexBuffer = 0;
  GLuint white = 0;
  bool indicesLoaded = false;
};
ContextObjects objects;

GLuint CompileShader(GLenum kind, const char* source) {
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  return shader;
}

GLuint LinkProgram() {
  GLuint vs = CompileShader(GL_VERTEX_SHADER, kVertexShader);
  GLuint fs = CompileShader(GL_FRAGMENT_SHADER, kFragmentShader);
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glBindAttribLocation(program, kPositionSlot, "a_position");
  glBindAttribLocation(program, kTexCoordSlot, "a_texcoord");
  glBindAttribLocation(program, kColorSlot, "a_color");
  glLinkProgram(program);
  glDeleteShader(vs);
  glDeleteShader(fs);
  return program;
}

// Makes the program, buffers and white texture when this context has none yet.
void EnsureContextObjects() {
  if (objects.seq == glfwGraphicsSeq) return;
  objects = ContextObjects();
  objects.seq = glfwGraphicsSeq;
  objects.program = LinkProgram();
  objects.projection = glGetUniformLocation(objects.program, "u_projection");
  glGenBuffers(1, &objects.vertexBuffer);
  glGenBuffers(1, &objects.indexBuffer);
  objects.white = NewTexture();
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &kWhiteTexel);

  glUseProgram(objects.program);
  glUniform1i(glGetUniformLocation(objects.program, "u_texture"), 0);
  glBindBuffer(GL_ARRAY_BUFFER, objects.vertexBuffer);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, objects.indexBuffer);
  glEnableVertexAttribArray(kPositionSlot);
  glEnableVertexAttribArray(kTexCoordSlot);
  glEnableVertexAttribArray(kColorSlot);
  const auto offset = [](size_t bytes) { return reinterpret_cast<const void*>(bytes); };
  glVertexAttribPointer(kPositionSlot, 2, GL_FLOAT, GL_FALSE, sizeof(gxtkVertex),
                        offset(offsetof(gxtkVertex, x)));
  glVertexAttribPointer(kTexCoordSlot, 2, GL_FLOAT, GL_FALSE, sizeof(gxtkVertex),
                        offset(offsetof(gxtkVertex, u)));
  glVertexAttribPointer(kColorSlot, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(gxtkVertex),
                        offset(offsetof(gxtkVertex, color)));
}

}  // namespace

void ContextHints() {
  glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, kEsMajorVersion);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, kEsMinorVersion);
}

void BeginFrame(int width, int height) {
  EnsureContextObjects();
  glViewport(0, 0, width, height);
  // x from 0..width to -1..1 and y from 0..height to 1..-1: the origin top left, y down.
  float m[kMatrixFloats] = {};
  m[0] = 2.0f / static_cast<float>(width > 0 ? width : 1);
  m[5] = -2.0f / static_cast<float>(height > 0 ? height : 1);
  m[10] = -1.0f;
  m[12] = -1.0f;
  m[13] = 1.0f;
  m[15] = 1.0f;
  glUseProgram(objects.program);
  glUniformMatrix4fv(objects.projection, 1, GL_FALSE, m);
  glEnable(GL_BLEND);
  SetBlend(gxtkBlendAlpha);
}

void Submit(const gxtkVertex* vertices, int count, bool textured) {
  EnsureContextObjects();
  if (!textured) glBindTexture(GL_TEXTURE_2D, objects.white);
  glBindBuffer(GL_ARRAY_BUFFER, objects.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count) * sizeof(gxtkVertex), vertices,
               GL_STREAM_DRAW);
}

void DrawArrays(DrawMode mode, int first, int count) {
  static const GLenum kModes[] = {GL_POINTS, GL_LINES, GL_TRIANGLES, GL_TRIANGLE_FAN};
  glDrawArrays(kModes[mode], first, count);
}

void DrawQuads(int quads, const uint16_t* quadIndices, int indexCount) {
  // The quad index list never changes: it goes to its buffer once per context.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, objects.indexBuffer);
  if (!objects.indicesLoaded) {
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCount) * sizeof(uint16_t),
                 quadIndices, GL_STATIC_DRAW);
    objects.indicesLoaded = true;
  }
  glDrawElements(GL_TRIANGLES, quads * kIndicesPerQuad, GL_UNSIGNED_SHORT, nullptr);
}

void EndSubmit() {}

void ReadRow(int x, int glY, int w, int* out) {
  // ES 2.0 promises only RGBA bytes: read them in place and turn each into an ARGB integer.
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(x, glY, w, 1, GL_RGBA, GL_UNSIGNED_BYTE, out);
  auto* bytes = reinterpret_cast<unsigned char*>(out);
  for (int i = 0; i < w; ++i, bytes += 4) {
    uint32_t argb = static_cast<uint32_t>(bytes[3]) << 24 | static_cast<uint32_t>(bytes[0]) << 16 |
                    static_cast<uint32_t>(bytes[1]) << 8 | bytes[2];
    std::memcpy(&out[i], &argb, sizeof(argb));
  }
}

}  // namespace gxtk_backend
