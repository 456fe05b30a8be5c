/*
 * Gathers rectangles on the CPU as triangles and sends them to GL in one upload per Draw. SetState
 * only remembers a state; the next Add opens a run with it, and quads added under the same state
 * extend that run. Draw issues one call for each run, in the order they were added, then empties
 * the batch but keeps its GL buffer for the next pass. The constructor already makes GL objects,
 * so it needs a current context.
 */
#include "engine/render/quad_batch.h"

#include <glm/gtc/type_ptr.hpp>

namespace engine::render {

namespace {

unsigned char ColourByte(float v) {
  v = v < 0 ? 0 : (v > 1 ? 1 : v);
  return static_cast<unsigned char>(v * 255.0f + 0.5f);
}

// Floats are compared exactly: the slightest difference in a matrix or tint starts another run,
// which costs a draw call but never draws a quad with the wrong state.
bool Same(const QuadBatch::State& a, const QuadBatch::State& b) {
  return a.texture == b.texture && a.mode == b.mode && a.transform == b.transform &&
         a.fogColor == b.fogColor && a.fog == b.fog && a.tint == b.tint;
}

}  // namespace

QuadBatch::QuadBatch() {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, rgba)));
  glBindVertexArray(0);
}

QuadBatch::~QuadBatch() {
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
}

void QuadBatch::SetState(const State& state) {
  // The comparison is with the state set last, not with the last run's: setting A, B, then A again
  // with no quad between still opens a second run of A.
  if (!runs_.empty() && Same(state, state_)) return;
  state_ = state;
  stateChanged_ = true;
}

void QuadBatch::Add(glm::vec2 lo, glm::vec2 hi, glm::vec2 uvLo, glm::vec2 uvHi,
                    platform::Color color) {
  if (stateChanged_ || runs_.empty()) {
    // A run begins at the current end of the vertices: after two quads, at vertex 12.
    runs_.push_back({state_, static_cast<GLint>(vertices_.size()), 0});
    stateChanged_ = false;
  }
  const unsigned char c[4] = {ColourByte(color.r), ColourByte(color.g), ColourByte(color.b),
                              ColourByte(color.a)};
  const Vertex corners[4] = {
      {lo.x, lo.y, 0, uvLo.x, uvLo.y, {c[0], c[1], c[2], c[3]}},
      {hi.x, lo.y, 0, uvHi.x, uvLo.y, {c[0], c[1], c[2], c[3]}},
      {hi.x, hi.y, 0, uvHi.x, uvHi.y, {c[0], c[1], c[2], c[3]}},
      {lo.x, hi.y, 0, uvLo.x, uvHi.y, {c[0], c[1], c[2], c[3]}},
  };
  // Two triangles share the diagonal from corner 0 to corner 2 and keep the corners' winding.
  // There is no index buffer, so a quad takes six vertices.
  for (int i : {0, 1, 2, 0, 2, 3}) vertices_.push_back(corners[i]);
  runs_.back().count += 6;
}

int QuadBatch::Draw(const Programs& programs) {
  if (vertices_.empty()) return 0;
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const size_t bytes = vertices_.size() * sizeof(Vertex);
  // The buffer grows to twice the need, so a slowly growing UI does not reallocate on every Draw:
  // 100 quads are 600 vertices of 24 bytes, 14400 in all, and reserve 28800.
  if (bytes > capacity_) {
    capacity_ = bytes * 2;
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity_), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), vertices_.data());
  int calls = 0;
  glActiveTexture(GL_TEXTURE0);
  const Program* current = nullptr;
  for (const Run& run : runs_) {
    // The mode's number is the index into the programs, so the enum and the array must keep the
    // same order.
    const Program& p = programs[static_cast<int>(run.state.mode)];
    if (&p != current) {
      glUseProgram(p.id);
      glUniform1i(p.texture, 0);
      current = &p;
    }
    if (run.state.mode != State::Mode::Plain) glBindTexture(GL_TEXTURE_2D, run.state.texture);
    glUniformMatrix4fv(p.transform, 1, GL_FALSE, glm::value_ptr(run.state.transform));
    glUniform3fv(p.fogColor, 1, glm::value_ptr(run.state.fogColor));
    glUniform1f(p.fog, run.state.fog);
    glUniform4fv(p.tint, 1, glm::value_ptr(run.state.tint));
    glDrawArrays(GL_TRIANGLES, run.first, run.count);
    ++calls;
  }
  glBindVertexArray(0);
  vertices_.clear();
  runs_.clear();
  stateChanged_ = true;
  return calls;
}

}  // namespace engine::render
