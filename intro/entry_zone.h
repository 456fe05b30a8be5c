#pragma once
// A trigger zone on the intro character's path. The physics reports a body staying in a zone on
// every step; the caption it starts must start once, so only the first report counts.
#include <string>

#include "platform/component.h"
#include "platform/ui.h"

namespace intro {

class EntryZone : public platform::Behaviour<EntryZone> {
 public:
  // Only a body with this tag counts; empty means any body.
  std::string tagFilter;
  platform::Event onFirstEntry;
  bool fired = false;

  void OnTriggerStay(platform::GameObject& other) override;
};

}  // namespace intro
