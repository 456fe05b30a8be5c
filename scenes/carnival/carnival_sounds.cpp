#include "scenes/carnival/carnival_sounds.h"

#include <cmath>
#include <string>

#include "scenes/gen/synth.h"

namespace scenes::carnival {

namespace {

using gen::Envelope;
using gen::Synth;
using gen::Wave;

// Equal-tempered pitch, `semitones` from A4.
float Note(float semitones) {
  return 440.0f * std::pow(2.0f, semitones / 12.0f);
}

Clip DoorOpen() {
  Synth s(0.9f);
  s.Knock(0.0f, 140, 0.8f);  // the latch
  // The hinge: a scraping saw whose pitch wanders, under a band of noise.
  s.Tone(0.06f, 0.75f, 95, 150, Wave::Saw, 0.35f, {0.05f, 1.5f, 0.15f}, 9.0f, 0.12f);
  s.Tone(0.06f, 0.75f, 190, 260, Wave::Saw, 0.15f, {0.05f, 2.0f, 0.15f}, 13.0f, 0.1f);
  s.Noise(0.06f, 0.75f, 0.2f, 2200, {0.05f, 2.0f, 0.2f}, 500, 11);
  return s.Finish("DoorOpen", kEffectPeak);
}

Clip DoorLocked() {
  Synth s(0.5f);
  // The door jerks against its padlock: shackle clinks and a wooden knock.
  const float at[] = {0.0f, 0.07f, 0.16f, 0.22f, 0.31f};
  for (int i = 0; i < 5; ++i) s.Strike(at[i], 1700.0f + 140.0f * float(i % 3), 0.35f, 40);
  s.Knock(0.0f, 110, 0.9f);
  s.Knock(0.16f, 100, 0.6f);
  return s.Finish("DoorLocked", kEffectPeak);
}

Clip PadlockDrop() {
  Synth s(0.9f);
  s.Strike(0.0f, 2300, 0.5f, 25);  // the shackle springs open
  s.Knock(0.33f, 160, 0.8f);       // it hits the ground
  s.Strike(0.33f, 1500, 0.5f, 18);
  s.Strike(0.52f, 1550, 0.25f, 22);  // and bounces once
  s.Knock(0.52f, 170, 0.3f);
  return s.Finish("PadlockDrop", kEffectPeak);
}

Clip PickKeys() {
  Synth s(0.45f);
  const float hz[] = {3100, 3700, 2900, 4200};
  for (int i = 0; i < 4; ++i) s.Strike(0.045f * float(i), hz[i], 0.4f, 18);
  return s.Finish("PickKeys", kEffectPeak * 0.8f);
}

Clip PickPlank() {
  Synth s(0.35f);
  s.Knock(0.0f, 170, 1.0f);
  s.Noise(0.02f, 0.25f, 0.35f, 1800, {0.02f, 8, 0.05f}, 400, 23);  // a scrape along the ground
  return s.Finish("PickPlank", kEffectPeak * 0.8f);
}

Clip PickTool() {
  Synth s(0.4f);
  s.Strike(0.0f, 950, 0.7f, 22);
  s.Knock(0.0f, 260, 0.5f);
  return s.Finish("PickWrench", kEffectPeak * 0.8f);
}

Clip PlacePlank() {
  Synth s(0.45f);
  s.Knock(0.0f, 120, 1.0f);
  s.Knock(0.14f, 105, 0.7f);
  return s.Finish("PlacePlank", kEffectPeak);
}

Clip RepairBoard() {
  Synth s(1.0f);
  for (int i = 0; i < 7; ++i)  // the wrench's ratchet
    s.Noise(0.05f * float(i), 0.03f, 0.6f, 5000, {0.001f, 60, 0.005f}, 1500, 31u + uint32_t(i));
  s.Tone(0.4f, 0.6f, Note(3), Note(3), Wave::Sine, 0.4f, {0.01f, 4, 0.1f});
  s.Tone(0.5f, 0.5f, Note(10), Note(10), Wave::Sine, 0.4f, {0.01f, 4, 0.1f});
  return s.Finish("RepairBoard", kEffectPeak);
}

Clip WaterGunPlaced() {
  Synth s(1.1f);
  s.Noise(0.0f, 0.6f, 0.8f, 3000, {0.05f, 4, 0.2f}, 600, 41);  // the splash
  for (int i = 0; i < 4; ++i)                                  // the game's winning bells
    s.Strike(0.3f + 0.12f * float(i), Note(float(3 + 4 * i)), 0.35f, 6);
  return s.Finish("WaterGun_Win", kEffectPeak);
}

Clip CodeAccepted() {
  Synth s(0.9f);
  for (int i = 0; i < 3; ++i)  // the keypad's beeps
    s.Tone(0.12f * float(i), 0.07f, 1250, 1250, Wave::Square, 0.5f, {0.002f, 0, 0.01f});
  s.Tone(0.42f, 0.14f, 990, 990, Wave::Square, 0.5f, {0.002f, 0, 0.02f});
  s.Tone(0.57f, 0.28f, 1480, 1480, Wave::Square, 0.5f, {0.002f, 3, 0.05f});
  return s.Finish("DoorCodeOpen", kEffectPeak * 0.9f);
}

Clip MalletBell() {
  Synth s(1.8f);
  s.Knock(0.0f, 90, 1.0f);                                                 // the mallet on the pad
  s.Tone(0.0f, 0.3f, 300, 1400, Wave::Triangle, 0.2f, {0.01f, 6, 0.05f});  // the puck flies
  s.Strike(0.28f, 1180, 0.9f, 2.2f);                                       // and rings the bell
  return s.Finish("Mallet_Win", kEffectPeak);
}

Clip PlankBreak() {
  Synth s(0.6f);
  s.Knock(0.0f, 95, 1.0f);
  s.Noise(0.0f, 0.08f, 1.0f, 7000, {0.001f, 30, 0.01f}, 800, 53);  // the crack
  for (int i = 0; i < 6; ++i)                                      // splinters
    s.Noise(0.06f + 0.045f * float(i), 0.03f, 0.5f, 5000, {0.001f, 80, 0.01f}, 1200,
            60u + uint32_t(i));
  s.Knock(0.3f, 130, 0.5f);  // a piece falls
  return s.Finish("HammerSound", kEffectPeak);
}

Clip DozaraArrival() {
  Synth s(2.6f);
  // A low, out-of-tune brass chord swelling, and a scrape of strings over it.
  for (float hz : {55.0f, 58.3f, 82.4f})
    s.Tone(0.0f, 2.6f, hz, hz * 0.97f, Wave::Saw, 0.3f, {0.5f, 0.6f, 0.4f}, 4.0f, 0.01f);
  s.Tone(0.1f, 2.2f, 1900, 1500, Wave::Saw, 0.15f, {0.3f, 1.0f, 0.4f}, 7.0f, 0.02f);
  s.Knock(0.0f, 50, 1.2f);
  return s.Finish("DozaraArrival", kStingPeak);
}

Clip CatchSting() {
  Synth s(1.3f);
  s.Noise(0.0f, 0.5f, 0.8f, 6000, {0.002f, 5, 0.1f}, 300, 71);
  s.Tone(0.0f, 1.2f, 1500, 240, Wave::Saw, 0.6f, {0.005f, 1.6f, 0.2f}, 11.0f, 0.04f);
  s.Tone(0.0f, 1.2f, 1590, 250, Wave::Saw, 0.4f, {0.005f, 1.6f, 0.2f}, 9.0f, 0.05f);
  s.Knock(0.0f, 45, 1.5f);
  return s.Finish("jumpscare", kStingPeak);
}

Clip Step(const char* name, float hz, float drag, uint32_t seed) {
  Synth s(0.3f);
  s.Knock(0.0f, hz, 1.0f);
  s.Noise(0.0f, 0.12f + drag, 0.5f, 1600, {0.003f, 14, 0.04f}, 250, seed);  // gravel
  return s.Finish(name, kEffectPeak);
}

// A shoe on gravel: a soft heel thump and a dense crunch that lasts, so a step carries as
// far as the music does although its loudest sample stays below the music's.
Clip PlayerStep(int variant) {
  Synth s(0.3f);
  const float shift = 1.0f + 0.07f * float(variant);
  s.Knock(0.0f, 110 * shift, 0.6f);
  s.Noise(0.0f, 0.2f, 1.0f, 2200 * shift, {0.004f, 7, 0.05f}, 400, 101u + uint32_t(variant));
  s.Noise(0.03f, 0.16f, 0.6f, 900 * shift, {0.004f, 9, 0.04f}, 120, 111u + uint32_t(variant));
  return s.Finish("Player_Step_" + std::to_string(variant + 1), kEffectPeak);
}

// One breath in and out, swelled, looped.
Clip Breath(const char* name, float seconds, float cutoff, float growlHz, uint32_t seed) {
  Synth s(seconds + 0.3f);
  s.Noise(0.0f, seconds + 0.3f, 0.8f, cutoff, {0.01f, 0, 0.01f}, 200, seed);
  if (growlHz > 0)
    s.Tone(0.0f, seconds + 0.3f, growlHz, growlHz, Wave::Saw, 0.15f, {0.01f, 0, 0.01f}, 3, 0.05f);
  s.Swell(2.0f / seconds, 0.92f, -0.25f);
  return s.FinishLoop(name, kEffectPeak * 0.6f, 0.3f);
}

// A slow, slightly out-of-tune music-box figure over a drone: the chaser's own chase music.
Clip Chase(const char* name, float root, const float (&figure)[8], float step) {
  const float seconds = step * 8.0f;
  Synth s(seconds + 0.4f);
  s.Tone(0.0f, seconds + 0.4f, Note(root - 24), Note(root - 24), Wave::Sine, 0.4f,
         {0.2f, 0, 0.01f});
  for (int i = 0; i < 8; ++i) {
    const float hz = Note(root + figure[i]) * 1.006f;
    s.Strike(step * float(i), hz, 0.45f, 4.0f);
  }
  return s.FinishLoop(name, kMusicPeak, 0.4f);
}

Clip NightAmbience() {
  const float seconds = 8.0f;
  Synth s(seconds + 1.0f);
  // Wind: two bands of noise that rise and fall at their own pace.
  s.Noise(0.0f, seconds + 1.0f, 0.6f, 400, {0.5f, 0, 0.01f}, 60, 81);
  s.Swell(1.0f / 4.0f, 0.7f);
  s.Noise(0.0f, seconds + 1.0f, 0.25f, 1200, {0.5f, 0, 0.01f}, 500, 83);
  // A fairground organ far away: a waltz in a minor key, soft and a little wobbly.
  const float melody[] = {0, 3, 7, 8, 7, 3, 2, -2, 0, 3, 7, 12, 10, 8, 7, 3};
  const float beat = 0.5f;
  for (int i = 0; i < 16; ++i) {
    s.Organ(beat * float(i), beat * 0.9f, Note(melody[i] - 5) * 0.995f, 0.05f);
    if (i % 3 == 0) s.Organ(beat * float(i), beat * 2.7f, Note(-29), 0.04f);
  }
  return s.FinishLoop("NightAmbience", kMusicPeak * 0.5f, 1.0f);
}

Clip WinFanfare() {
  Synth s(2.8f);
  const float notes[] = {3, 7, 10, 15};  // C, E, G, C
  for (int i = 0; i < 4; ++i) {
    const float at = 0.18f * float(i);
    const float len = i == 3 ? 1.9f : 0.2f;
    s.Tone(at, len, Note(notes[i]), Note(notes[i]), Wave::Saw, 0.35f, {0.02f, 0.6f, 0.3f}, 5.0f,
           0.006f);
    s.Tone(at, len, Note(notes[i] - 12), Note(notes[i] - 12), Wave::Square, 0.2f,
           {0.02f, 0.6f, 0.3f});
  }
  for (float n : {3.0f, 7.0f, 10.0f})  // the held chord under the last note
    s.Tone(0.54f, 2.1f, Note(n), Note(n), Wave::Sine, 0.3f, {0.05f, 0.5f, 0.5f});
  s.Strike(0.54f, Note(27), 0.3f, 3);
  return s.Finish("WinMusic", kMusicPeak);
}

}  // namespace

CarnivalSounds SynthesiseSounds() {
  CarnivalSounds c;
  c.doorOpen = DoorOpen();
  c.doorLocked = DoorLocked();
  c.padlockDrop = PadlockDrop();
  c.pickKeys = PickKeys();
  c.pickPlank = PickPlank();
  c.pickTool = PickTool();
  c.placePlank = PlacePlank();
  c.repairBoard = RepairBoard();
  c.waterGunPlaced = WaterGunPlaced();
  c.codeAccepted = CodeAccepted();
  c.malletBell = MalletBell();
  c.plankBreak = PlankBreak();
  c.dozaraArrival = DozaraArrival();
  c.catchSting = CatchSting();
  c.dozaraStep = Step("Dozara_Step", 95, 0.0f, 91);
  c.vudiStep = Step("Vudi_Step", 65, 0.1f, 93);
  c.dozaraBreath = Breath("Dozara_Breath", 2.6f, 900, 0, 95);
  c.vudiBreath = Breath("Vudi_Breath", 1.5f, 600, 70, 97);
  const float dozaraFigure[8] = {0, 7, 6, 3, 0, -1, 3, -6};
  const float vudiFigure[8] = {0, 1, 0, -5, 0, 1, 6, 5};
  c.dozaraChase = Chase("Dozara_Voice", 3, dozaraFigure, 0.55f);
  c.vudiChase = Chase("Vudi_Voice", -2, vudiFigure, 0.6f);
  c.nightAmbience = NightAmbience();
  c.winFanfare = WinFanfare();
  for (int i = 0; i < 4; ++i) c.playerSteps.push_back(PlayerStep(i));
  return c;
}

const CarnivalSounds& Sounds() {
  static const CarnivalSounds sounds = SynthesiseSounds();
  return sounds;
}

}  // namespace scenes::carnival
