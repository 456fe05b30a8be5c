/*
 * Checks what the engine demands of the services it is built from: leaving out one of five makes
 * the constructor throw an error naming it, the renderer may be absent, and the preference store
 * is told of each frame. The headless services come from one holder, whose bundle a test alters
 * before building the engine.
 */
#include "platform/engine.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/headless/headless_services.h"

namespace {

// Owns the services the bundle points to, so it is declared before the engine and outlives it.
struct Headless {
  engine::headless::MemoryPrefStore prefs;
  engine::headless::HeadlessAdverts adverts;
  engine::headless::HeadlessHaptics haptics;
  engine::headless::HeadlessSystem system;
  engine::headless::HeadlessAudio audio;
  // Leaves the renderer unset, which the optional-renderer test relies on.
  platform::Services All() {
    platform::Services s;
    s.prefs = &prefs;
    s.adverts = &adverts;
    s.haptics = &haptics;
    s.system = &system;
    s.audio = &audio;
    return s;
  }
};

TEST(EngineServices, AnEngineWithoutOneOfItsServicesIsRefusedWithItsName) {
  struct Case {
    const char* name;
    void (*drop)(platform::Services&);
  };
  const Case cases[] = {
      {"prefs", [](platform::Services& s) { s.prefs = nullptr; }},
      {"adverts", [](platform::Services& s) { s.adverts = nullptr; }},
      {"haptics", [](platform::Services& s) { s.haptics = nullptr; }},
      {"system", [](platform::Services& s) { s.system = nullptr; }},
      {"audio", [](platform::Services& s) { s.audio = nullptr; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Headless h;
    platform::Services services = h.All();
    // Clears one pointer in the local bundle; the service itself stays alive in h.
    c.drop(services);
    try {
      platform::Engine engine(services);
      // Reached only when the constructor failed to throw.
      ADD_FAILURE() << "built without " << c.name;
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(c.name), std::string::npos) << e.what();
    }
  }
}

TEST(EngineServices, TheRendererIsOptional) {
  Headless h;
  platform::Engine engine(h.All());
  engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(engine.time().frameCount(), 1);
}

}  // namespace

// A store that bounds its waiting per frame must hear of every frame, or its bound would run
// out once and never come back.
TEST(EngineServices, ThePreferenceStoreHearsOfEveryFrame) {
  struct CountingStore : engine::headless::MemoryPrefStore {
    void BeginFrame() override { ++frames; }
    int frames = 0;
  };
  Headless h;
  CountingStore prefs;
  platform::Services services = h.All();
  // Replaced before the engine is built from the bundle.
  services.prefs = &prefs;
  platform::Engine engine(services);
  for (int i = 0; i < 3; ++i) engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(prefs.frames, 3);
}
