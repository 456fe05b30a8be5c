#pragma once
// Quads gathered for a pass and drawn with as few calls as their textures allow: the UI's
// rectangles and glyphs (which share the font atlas), its sprites, and text in the world.
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/gl.h"
#include "platform/math.h"

namespace engine::render {

class QuadBatch {
 public:
  struct State {
    enum class Mode { Plain = 0, DistanceField = 1, Sprite = 2 };
    GLuint texture = 0;
    Mode mode = Mode::Plain;  // plain colour needs no texture: the cheapest pixels of the UI
    glm::mat4 transform{1};
    glm::vec3 fogColor{0};
    float fog = 0;
    glm::vec4 tint{0};  // the world's veil, for text standing in it
  };
  QuadBatch();
  ~QuadBatch();
  QuadBatch(const QuadBatch&) = delete;
  QuadBatch& operator=(const QuadBatch&) = delete;

  // The context is gone: its names are let go of without a GL call (the destructor then frees
  // nothing).
  void Forget() { vao_ = vbo_ = 0; }

  void SetState(const State& state);
  // Corners in the transform's space (z = 0), counter-clockwise from the bottom left; uv of the
  // bottom-left and top-right corners.
  void Add(glm::vec2 lo, glm::vec2 hi, glm::vec2 uvLo, glm::vec2 uvHi, platform::Color color);
  bool empty() const { return vertices_.empty(); }
  // A compiled quad program for each mode, and where its uniforms are.
  struct Program {
    GLuint id = 0;
    GLint transform = -1, texture = -1, fogColor = -1, fog = -1, tint = -1;
  };
  using Programs = Program[3];
  // Uploads and draws everything added, then starts afresh; returns the draw calls made.
  int Draw(const Programs& programs);

 private:
  struct Vertex {
    float x, y, z, u, v;
    unsigned char rgba[4];
  };
  struct Run {
    State state;
    GLint first = 0;
    GLsizei count = 0;
  };
  std::vector<Vertex> vertices_;
  std::vector<Run> runs_;
  State state_;
  bool stateChanged_ = true;
  GLuint vao_ = 0, vbo_ = 0;
  size_t capacity_ = 0;
};

}  // namespace engine::render
