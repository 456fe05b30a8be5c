#pragma once
// The two chasers as figures of rigid parts, on the limbs the body motion swings: `Dozara` a
// tall, thin ringmaster with a pale mask and a top hat, arms hanging past its knees; `Vudi` a
// short, broad, hunched brute with a low head and three eyes. Both have eyes that glow. Their
// footsteps and breathing are placed in the world (spatial) on child objects.
namespace platform {
class GameObject;
class Scene;
}  // namespace platform

namespace scenes::carnival {

enum class Figure { Dozara, Vudi };

// Rebuilds the look of the chaser's body (its "model" child and the limbs its body motion
// swings) and gives it its footsteps and breathing. The chaser's own audio source, its chase
// music, gets the chase music clip.
void DressChaser(platform::Scene& scene, platform::GameObject& chaser, Figure figure);

}  // namespace scenes::carnival
