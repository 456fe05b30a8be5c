// The mesh and sound generators: shapes that face outwards (the renderer culls back faces),
// batches that merge per group and material, and clips at the loudness asked for.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/game_object.h"
#include "platform/scene.h"
#include "scenes/gen/mesh_builder.h"
#include "scenes/gen/static_batch.h"
#include "scenes/gen/synth.h"
#include "tests/game/fixture_scene.h"

namespace {

using platform::Vec3;
using scenes::gen::MeshBuilder;

// Every triangle of a closed, convex-ish shape about `centre` winds counter-clockwise seen from
// outside, and its vertex normals agree with its face.
void ExpectOutward(const platform::Mesh& m, Vec3 centre) {
  // Three indices make one triangle, and each vertex needs its own normal and colour, so the
  // arrays must agree in length before they are indexed below.
  ASSERT_EQ(m.indices.size() % 3, 0u);
  ASSERT_EQ(m.normals.size(), m.vertices.size());
  ASSERT_EQ(m.colors.size(), m.vertices.size());
  int faces = 0;
  for (size_t i = 0; i < m.indices.size(); i += 3) {
    const Vec3 a = m.vertices[m.indices[i]], b = m.vertices[m.indices[i + 1]],
               c = m.vertices[m.indices[i + 2]];
    const Vec3 n = platform::Cross(b - a, c - a);
    // With no area the cross product is close to zero and has no usable direction, so neither
    // check below would mean anything for such a triangle.
    if (n.Magnitude() < 1e-5f) continue;  // a sliver at a pole or a cone's tip
    ++faces;
    const Vec3 mid = (a + b + c) / 3.0f;
    // The cross product points to the side from which a, b, c run counter-clockwise. A positive
    // dot product with the line from the centre to the triangle's middle means that this side is
    // the outer one.
    EXPECT_GT(platform::Dot(n, mid - centre), 0.0f) << "triangle " << i / 3;
    EXPECT_GT(platform::Dot(n, m.normals[m.indices[i]]), 0.0f) << "triangle " << i / 3;
  }
  // Skipped slivers do not count, so a mesh that is empty or wholly degenerate fails here instead
  // of passing without a single check.
  EXPECT_GT(faces, 4);
}

struct ShapeCase {
  const char* name;
  std::function<void(MeshBuilder&)> build;
  // A point inside the shape in its own coordinates, from which "outwards" is judged. The cylinder
  // starts at y = -1 and is 2 high, so its centre is the origin; an outline extruded by 0.2 has
  // its centre at z = 0.1.
  Vec3 centre;
};

TEST(MeshBuilderTest, ShapesFaceOutwardsWhereverTheirFramePutsThem) {
  const ShapeCase cases[] = {
      {"box",
       [](MeshBuilder& b) {
         b.Box({1, 2, 3}, {1, 2, 0.5f}, {});
       },
       {1, 2, 3}},
      {"cylinder",
       [](MeshBuilder& b) {
         b.Cylinder({0, -1, 0}, 0.5f, 2, 12, {});
       },
       {0, 0, 0}},
      {"cone", [](MeshBuilder& b) { b.Frustum({}, 1, 0, 2, 10, {}); }, {0, 0.5f, 0}},
      {"sphere",
       [](MeshBuilder& b) {
         b.Sphere({2, 0, 0}, 1, 12, {});
       },
       {2, 0, 0}},
      {"star",
       [](MeshBuilder& b) { b.Extrude(scenes::gen::StarOutline(1), 0.2f, {}); },
       {0, 0, 0.1f}},
      {"cross",
       [](MeshBuilder& b) { b.Extrude(scenes::gen::CrossOutline(1), 0.2f, {}); },
       {0, 0, 0.1f}},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.name);
    MeshBuilder b;
    c.build(b);
    ExpectOutward(b.mesh(), c.centre);
    // Turned and moved by a frame, it still faces out about the moved centre.
    MeshBuilder turned;
    // A rotation and a shift without any mirroring keep the winding order, so the same outward
    // test must hold once the centre has gone through the same frame.
    const scenes::gen::Frame f{{5, 1, -2}, platform::Quat::Euler(30, 70, 10), Vec3::One()};
    turned.SetFrame(f);
    c.build(turned);
    ExpectOutward(turned.mesh(), f.Point(c.centre));
  }
}

TEST(MeshBuilderTest, ATentsStripesAlternateBetweenItsTwoColours) {
  MeshBuilder b;
  const platform::Color red{1, 0, 0}, white{1, 1, 1};
  b.StripedTent({}, 5, 2, 6, 8, red, white);
  int reds = 0, whites = 0;
  // Colours are stored per vertex, so equal totals mean that both stripe colours cover the same
  // number of vertices. The second check rules out a tent with neither colour, where 0 would equal
  // 0.
  for (const platform::Color& c : b.mesh().colors) {
    reds += c == red;
    whites += c == white;
  }
  EXPECT_EQ(reds, whites);
  EXPECT_GT(reds, 0);
}

TEST(StaticBatchTest, MergesPerGroupAndMaterialIntoObjectsCentredOnTheirGeometry) {
  app::Runner runner;
  testing_support::BootFixture(runner, [](platform::Scene&) {});
  platform::Scene& scene = runner.scene();
  auto red = std::make_shared<platform::Material>();
  red->name = "Red";
  auto blue = std::make_shared<platform::Material>();
  blue->name = "Blue";
  scenes::gen::StaticBatch batch;
  // Both red boxes of North share one batch, while another material or another group starts its
  // own: four boxes give North/Red, North/Blue and South/Red, hence three batches.
  batch.At("North", red).Box({10, 0, 10}, {1, 1, 1}, {});
  batch.At("North", red).Box({12, 0, 10}, {1, 1, 1}, {});
  batch.At("North", blue).Box({10, 0, 10}, {1, 1, 1}, {});
  batch.At("South", red).Box({0, 0, -10}, {1, 1, 1}, {});
  EXPECT_EQ(batch.batchCount(), 3u);
  auto made = batch.Flush(scene, nullptr, 10);
  ASSERT_EQ(made.size(), 3u);
  // Flushing hands the geometry over and leaves the batch empty, so a second flush could not
  // create the same objects again.
  EXPECT_EQ(batch.batchCount(), 0u);
  for (platform::GameObject* g : made) {
    EXPECT_EQ(g->layer, 10);
    auto* r = g->GetComponent<platform::MeshRenderer>();
    auto* f = g->GetComponent<platform::MeshFilter>();
    ASSERT_NE(r, nullptr);
    ASSERT_NE(f, nullptr);
    if (g->name == "North_Red") {
      EXPECT_EQ(r->material, red);
      // A box has 6 faces with 4 vertices each, since every face needs its own normals at the
      // corners: 24 per box, 48 for the two merged ones.
      EXPECT_EQ(f->mesh->vertices.size(), 48u);
      // The boxes span x from 9.5 to 12.5, so the middle is 11; y and z are the same for both and
      // stay at 0 and 10.
      EXPECT_EQ(g->transform()->position(), (Vec3{11, 0, 10}));
      // The world places of the vertices are kept.
      EXPECT_EQ(g->transform()->position() + f->mesh->vertices[0], (Vec3{10.5f, -0.5f, 10.5f}));
    }
  }
}

TEST(SynthTest, ClipsReachThePeakAskedForAndLoopsCrossfadeTheirSeam) {
  scenes::gen::Synth s(1.0f);
  // The tone is asked for at strength 3, far above the peak of 0.4 expected below, so the test
  // passes only if finishing scales the samples.
  s.Tone(0, 1, 440, 440, scenes::gen::Wave::Sine, 3.0f);
  auto clip = s.Finish("tone", 0.4f);
  EXPECT_EQ(clip->name, "tone");
  EXPECT_NEAR(scenes::gen::Peak(*clip), 0.4f, 0.001f);
  EXPECT_EQ(clip->samples.size(), size_t(scenes::gen::Synth::kRate));
  // The loop is made from the same synth after `Finish`, so finishing must not use up the tone. It
  // comes out a quarter of a second shorter, because that stretch is blended into the other end to
  // hide the seam.
  auto loop = s.FinishLoop("loop", 0.4f, 0.25f);
  EXPECT_EQ(loop->samples.size(),
            size_t(scenes::gen::Synth::kRate - int(0.25f * scenes::gen::Synth::kRate)));
  // The same clip on every run.
  scenes::gen::Synth again(1.0f);
  again.Tone(0, 1, 440, 440, scenes::gen::Wave::Sine, 3.0f);
  // Compared sample by sample without tolerance, so anything random in the synth would need a
  // fixed seed.
  EXPECT_EQ(again.Finish("tone", 0.4f)->samples, clip->samples);
}

TEST(SynthTest, SilenceStaysSilentInsteadOfBeingBlownUpToThePeak) {
  scenes::gen::Synth s(0.2f);
  // Scaling to a peak divides by the loudest sample, which is zero here; the result must be
  // exactly 0, not noise or NaN.
  EXPECT_EQ(scenes::gen::Peak(*s.Finish("quiet", 0.9f)), 0.0f);
}

}  // namespace
