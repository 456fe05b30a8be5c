/*
 * Each frame compares the walker's jump and landing counters with the last ones seen, plays a clip
 * when one has changed, and adds up the ground distance that sets off footsteps. The counters come
 * before the grounded check, because a jump takes the walker off the ground and its sound would be
 * skipped otherwise. A landing also restarts the footstep distance.
 */
#include "kit/movement_audio.h"

#include "kit/walker_controller.h"
#include "platform/animator.h"
#include "platform/engine.h"
#include "platform/game_object.h"

namespace kit {

using platform::Vec3;

void MovementAudio::Awake() {
  if (!walker) walker = gameObject()->GetComponent<WalkerController>();
  if (!audioSource) audioSource = gameObject()->GetComponent<platform::AudioSource>();
  if (walker) {
    // Starting from the current counts keeps earlier jumps and landings from sounding in the first
    // frame.
    jumpsSeen_ = walker->jumpCount();
    landingsSeen_ = walker->landCount();
  }
}

void MovementAudio::Update() {
  if (!walker) return;
  const bool animate = !FirstPerson && Tumbo;

  Vec3 velocity = walker->GetVelocity();
  Vec3 up = transform()->up();
  Vec3 horizontal = velocity - up * Dot(velocity, up);
  float speed = horizontal.Magnitude();
  if (animate) Tumbo->SetFloat("Speed", speed > 0 ? 0.2f : 0.0f);

  if (walker->jumpCount() != jumpsSeen_) {
    jumpsSeen_ = walker->jumpCount();
    if (audioSource && jumpClip) audioSource->PlayOneShot(jumpClip, audioClipVolume);
  }
  if (walker->landCount() != landingsSeen_) {
    landingsSeen_ = walker->landCount();
    if (audioSource && landClip) audioSource->PlayOneShot(landClip, audioClipVolume);
    // A step starts counting from the landing, not from before the jump.
    walked_ = 0;
  }

  if (!walker->IsGrounded()) return;
  walked_ += speed * engine().time().deltaTime();
  if (footstepDistance > 0 && walked_ >= footstepDistance) {
    walked_ = 0;
    PlayFootstep();
  }
}

void MovementAudio::PlayFootstep() {
  // The distance was already reset by the caller, so a crouched footstep is dropped, not
  // postponed.
  if (!FirstPerson && Tumbo && Tumbo->GetBool("crouching")) return;
  if (!audioSource || footstepClips.empty()) return;
  platform::Random& random = engine().random();
  const auto& clip =
      footstepClips[static_cast<size_t>(random.Range(0, static_cast<int>(footstepClips.size())))];
  float volume = audioClipVolume + random.Range(-randomVolumeRange, randomVolumeRange);
  // A wide range can draw below zero: 0.1 minus 0.2 is held at 0.
  audioSource->PlayOneShot(clip, volume < 0 ? 0.0f : volume);
}

}  // namespace kit
