#pragma once
// The dark band behind a typed caption, shown only while the caption has letters: the captions
// wait seconds before they start typing, and an empty band on the screen looks like a fault.
#include "platform/component.h"

namespace platform {
class Text;
}

namespace intro {

class CaptionBackdrop : public platform::Behaviour<CaptionBackdrop> {
 public:
  const platform::Text* caption = nullptr;
  float alpha = 0.55f;

  void LateUpdate() override;
};

}  // namespace intro
