#pragma once
// The intro's typed captions. The three typewriters share one typing loop and differ in what
// happens before and after it: the first starts by itself and hands over to the second, the
// second lets the intro character walk, fades out and loads the camera-mode screen, and the third
// is shown once when the scene asks for it.
#include <string>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/sequence.h"

namespace platform {
class Text;
}

namespace intro {

class IntroCop;

// The typing loop: for i from 0 to one less than the caption's length, the first i characters
// are shown and then `delay` seconds of game time pass. The caption's last character is never
// shown, which is why the scenes end every caption with a space. Each sequence runs the loop
// itself (a sequence cannot wait on another), one ShowTyped(i) and one wait per step.
class TypeWriterBase {
 public:
  float delay = 0.1f;
  std::string fullText;
  platform::Text* objective_txt = nullptr;

  const std::string& shownSoFar() const { return currentText; }

 protected:
  void ShowTyped(size_t count);

 private:
  std::string currentText;
};

class TypeWriter : public platform::Behaviour<TypeWriter>, public TypeWriterBase {
 public:
  platform::GameObject* NextText = nullptr;
  platform::GameObject* FirstText = nullptr;

  void Start() override;
  platform::Sequence ShowText();
};

class SecondTypeWriter : public platform::Behaviour<SecondTypeWriter>, public TypeWriterBase {
 public:
  platform::GameObject* FadePanel = nullptr;
  IntroCop* _IntroCop = nullptr;

  // Bound nowhere by the game itself; kept so a scene may start the caption on its own.
  void LetsGo();
  platform::Sequence ShowText();
};

class ThirdTypeWriter : public platform::Behaviour<ThirdTypeWriter>, public TypeWriterBase {
 public:
  platform::GameObject* Text = nullptr;

  void StartEntry();
  platform::Sequence ShowText();
};

}  // namespace intro
