// Fuzz target: any bytes as the answer of the configuration server, through the real menu
// components (Show cutting and applying the document, Apps_Images starting its downloads) in a
// real engine. The transport is the only stand-in: it answers every text request with the
// input and every picture request with a small picture.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/headless/headless_services.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "platform/web.h"
#include "remote/apps_images.h"
#include "remote/config_lines.h"
#include "remote/show.h"

namespace {

// Queues each request and answers it only in Poll, so a result never arrives inside the call that
// asked for it. The queue holds weak references: the returned handle carries the transfer, and one
// that its caller has dropped is skipped.
class Answering : public platform::WebRequests {
 public:
  explicit Answering(std::string body) : body_(std::move(body)) {}
  platform::WebRequest Get(const std::string& url) override { return Start(url, false); }
  platform::WebRequest GetTexture(const std::string& url) override { return Start(url, true); }
  size_t inFlight() const override { return pending_.size(); }
  void Poll() override {
    // Emptying the queue before the loop means each transfer is answered once, and a request made
    // meanwhile would wait for the next Poll.
    for (auto& weak : std::exchange(pending_, {})) {
      auto t = weak.lock();
      if (!t) continue;
      // Picture links are cut from the input, so an address can be any text; one that is not http
      // fails here as a connection error.
      if (!platform::IsHttpUrl(t->url)) {
        t->result = platform::WebResult::ConnectionError;
        t->error = platform::NotHttpError(t->url);
      } else if (t->kind == platform::WebTransfer::Kind::Text) {
        t->result = platform::WebResult::Success;
        t->responseCode = 200;
        t->text = body_;
      } else {
        auto texture = std::make_shared<platform::Texture>();
        texture->width = texture->height = 2;
        // 2 x 2 pixels of 4 bytes make 16, all 255: opaque white.
        texture->rgba.assign(16, 255);
        t->result = platform::WebResult::Success;
        t->responseCode = 200;
        t->texture = texture;
      }
    }
  }

 private:
  platform::WebRequest Start(const std::string& url, bool picture) {
    auto t = std::make_shared<platform::WebTransfer>();
    t->url = url;
    t->kind = picture ? platform::WebTransfer::Kind::Texture : platform::WebTransfer::Kind::Text;
    pending_.push_back(t);
    return platform::WebRequest(std::move(t));
  }
  std::string body_;
  std::vector<std::weak_ptr<platform::WebTransfer>> pending_;
};

// Aborts in every build, unlike assert, so the fuzzer records a broken rule as a crash.
void Check(bool ok) {
  if (!ok) std::abort();
}

// Show's fields are static and outlive a run, so each input has to start from the same values. The
// marker "before" lets the later checks tell a field left untouched from one that was written.
void ResetStatics() {
  using remote::Show;
  Show::In_Review = true;
  for (std::string* s : {&Show::app1_name, &Show::app1_image_link, &Show::app1_id, &Show::app2_name,
                         &Show::app2_image_link, &Show::app2_id, &Show::app3_name,
                         &Show::app3_image_link, &Show::app3_id, &Show::Featured_comment})
    *s = "before";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using remote::Show;
  const std::string body(reinterpret_cast<const char*>(data), size);
  ResetStatics();

  engine::headless::MemoryPrefStore prefs;
  engine::headless::HeadlessAdverts adverts;
  engine::headless::HeadlessHaptics haptics;
  engine::headless::HeadlessSystem system;
  engine::headless::HeadlessAudio audio;
  Answering web(body);
  platform::Services services;
  services.prefs = &prefs;
  services.adverts = &adverts;
  services.haptics = &haptics;
  services.system = &system;
  services.audio = &audio;
  services.web = &web;
  std::vector<platform::GameObject*> switches;
  remote::Apps_Images* apps = nullptr;
  {
    // Built after the services it points to and ended with this block, so they outlive it.
    platform::Engine engine(services);
    engine.scenes().Register(0, "menu", [&](platform::Scene& s) {
      for (const char* name : {"MoreGame", "RateUs", "FeaturedGame", "R2"})
        switches.push_back(s.CreateGameObject(name));
      // Only RateUs starts active, which matches In_Review being true: the state expected to
      // remain when the document has no lines.
      switches[0]->SetActive(false);
      switches[2]->SetActive(false);
      switches[3]->SetActive(false);
      platform::GameObject* controller = s.CreateGameObject("MenuController");
      apps = controller->AddComponent<remote::Apps_Images>();
      apps->app1 = s.CreateGameObject("a1")->AddComponent<platform::Image>();
      apps->app2 = s.CreateGameObject("a2")->AddComponent<platform::Image>();
      apps->app3 = s.CreateGameObject("a3")->AddComponent<platform::Image>();
      apps->app1_name = s.CreateGameObject("n1")->AddComponent<platform::Text>();
      apps->featured_comment = s.CreateGameObject("c")->AddComponent<platform::Text>();
      auto* show = controller->AddComponent<Show>();
      show->MoreGame = switches[0];
      show->RateUs = switches[1];
      show->FeaturedGame = switches[2];
      show->R2 = switches[3];
    });
    engine.scenes().LoadScene(0);
    // Several frames, because the work is chained: the text must be answered and applied before
    // the picture requests exist, and those need a later Poll.
    for (int i = 0; i < 4; ++i) engine.Frame(1.0f / 60);

    // What the document says, read independently of the component.
    const std::vector<std::string> lines = remote::CutConfigLines(body);
    // What the cutter must guarantee for any bytes: no line is empty, holds a line break, or
    // starts with "//" or "#".
    for (const std::string& line : lines)
      Check(!line.empty() && line.find_first_of("\r\n") == std::string::npos &&
            line.rfind("//", 0) != 0 && line[0] != '#');
    if (!lines.empty()) {
      // The first line is compared whole, so "1" opens the menu while "0" or "10" leaves it in
      // review. Open shows MoreGame and R2 and hides RateUs.
      const bool open = lines[0] == "1";
      Check(Show::In_Review == !open);
      Check(switches[0]->activeSelf() == open && switches[1]->activeSelf() == !open &&
            switches[3]->activeSelf() == open);
    } else {
      Check(Show::In_Review && !switches[0]->activeSelf() && switches[1]->activeSelf());
    }
    const std::string* fields[] = {&Show::app1_name, &Show::app1_image_link, &Show::app1_id,
                                   &Show::app2_name, &Show::app2_image_link, &Show::app2_id,
                                   &Show::app3_name, &Show::app3_image_link, &Show::app3_id};
    for (size_t i = 0; i < 9; ++i)
      Check(*fields[i] == (i + 1 < lines.size() ? lines[i + 1] : std::string("before")));
    // The flag is the eleventh line, so a shorter document never features a game.
    const bool featured = lines.size() > 10 && lines[10] == "1";
    Check(switches[2]->activeSelf() == featured);
    // The comment counts only behind the flag: twelve lines with "0" at index 10 leave it at
    // "before".
    Check(Show::Featured_comment ==
          (featured && lines.size() > 11 ? lines[11] : std::string("before")));
    // A complete document starts the three downloads; the pictures are in by now.
    const bool complete = lines.size() > 10 && (!featured || lines.size() > 11);
    // Complete means eleven lines, or twelve when the flag is "1". The link is tested as well
    // because the transport gives a picture only to an http address.
    if (complete && platform::IsHttpUrl(Show::app1_image_link)) {
      Check(apps->app1->sprite != nullptr);
      // This holds without a featured game too: the label then shows the untouched "before".
      Check(apps->featured_comment->text == Show::Featured_comment);
    }
    // An incomplete document must start no download, even if its links are already valid: ten
    // lines fill all nine fields and still leave the pictures empty.
    if (!complete) Check(apps->app1->sprite == nullptr && apps->app2->sprite == nullptr);
  }
  return 0;
}
