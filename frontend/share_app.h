#pragma once
// The menu's share button: the system share sheet with an invitation and the store link.
#include "platform/component.h"

namespace frontend {

class ShareApp : public platform::Behaviour<ShareApp> {
 public:
  void Share_App();
};

}  // namespace frontend
