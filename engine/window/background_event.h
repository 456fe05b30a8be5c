#pragma once
// The system sent the app to the background, or brought it back, by a way other than the
// event queue (a browser page's visibility): the event goes into SDL's queue as the phone's
// system would send it, so the next pump handles it like any other.
namespace engine::window {

void PostBackgroundEvent(bool background);

}  // namespace engine::window
