/*
 * Builds an invitation with the store link on a line of its own and passes it, with a subject, to
 * the system's share call.
 */
#include "frontend/share_app.h"

#include <string>

#include "build_settings.h"
#include "platform/engine.h"

namespace frontend {

void ShareApp::Share_App() {
  const std::string subject = "Vexmoor";
  const std::string text = std::string("Hey, try to escape from the Dozara at the Carnival!,") +
                           "\n" + build_settings::kShareStoreLink;
  engine().system().Share(subject, text);
}

}  // namespace frontend
