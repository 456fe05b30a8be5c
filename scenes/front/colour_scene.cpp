// Build index 3, the colour screen: the avatar turning slowly on a lit stand at the left, and at
// the right one tab per colour channel over that channel's row of swatches with their marks;
// the reset pop-up; Back to the settings and Start into the level.
#include <string>
#include <vector>

#include "frontend/customize_manager.h"
#include "frontend/turntable.h"
#include "platform/audio.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "scenes/avatar/avatar_body.h"
#include "scenes/avatar/avatar_palette.h"
#include "scenes/blockout.h"
#include "scenes/front/front_scenes.h"
#include "scenes/front/front_sounds.h"
#include "scenes/front/front_ui.h"
#include "scenes/wiring.h"

namespace scenes::front {

namespace {

using frontend::ColourChannel;
using frontend::CustomizeManager;
using platform::Color;
using platform::GameObject;
using platform::Scene;
using platform::Vec3;

// How each channel shows on the screen, in channel order.
struct ChannelScreen {
  ColourChannel channel;
  const char* prefix;  // object names: <prefix>Panel, <prefix>_Swatch_<i>, <prefix>_Mark_<i>
  // Text the player reads on the tab and, with " colour" added, as the panel's title. It may
  // differ from the prefix, as in Cloths shown as "Clothes", so it is never used to find an
  // object.
  const char* label;
};

// The position in this table counts as well as the channel: it places the tab, picks the panel a
// tab opens and indexes `frontend::ScreenChannels()` in `Wire`. A row moved here without the same
// move there would make a swatch call another channel's update.
const ChannelScreen kScreens[] = {
    {ColourChannel::Skin, "Skin", "Skin"},    {ColourChannel::Hair, "Hair", "Hair"},
    {ColourChannel::Eye, "Eye", "Eyes"},      {ColourChannel::Cloths, "Cloths", "Clothes"},
    {ColourChannel::Scarf, "Scarf", "Scarf"}, {ColourChannel::Mallet, "Mallet", "Mallet"},
};

// These four helpers are the link between building and wiring: `BuildSwatches` names the objects
// with them and `Wire` looks the same names up. For Hair and index 2 they give HairPanel,
// Hair_Swatch_2, Hair_Mark_2 and Tab_Hair.
std::string Panel(const ChannelScreen& c) {
  return std::string(c.prefix) + "Panel";
}
std::string Swatch(const ChannelScreen& c, size_t i) {
  return std::string(c.prefix) + "_Swatch_" + std::to_string(i);
}
std::string Mark(const ChannelScreen& c, size_t i) {
  return std::string(c.prefix) + "_Mark_" + std::to_string(i);
}
std::string Tab(const ChannelScreen& c) {
  return std::string("Tab_") + c.prefix;
}

// The stage: the avatar on a round-ish plinth, a warm lamp in front, a cold moon above and a
// teal rim light behind, under the fair's night sky.
scenes::avatar::AvatarBody BuildPreview(Scene& scene) {
  GameObject* world = scene.CreateGameObject("Preview");
  auto* look = world->AddComponent<platform::RenderSettings>();
  look->ambient = Color{0.2f, 0.18f, 0.28f, 1};
  look->skyTop = Color{0.02f, 0.02f, 0.07f, 1};
  look->skyHorizon = Color{0.16f, 0.08f, 0.22f, 1};

  GameObject* camera = scene.CreateGameObject("Preview_Camera");
  camera->tag = "MainCamera";
  auto* cam = camera->AddComponent<platform::Camera>();
  // The avatar stands at the origin and the camera looks straight down -z from 4.5 away. The 0.9
  // sideways shift thus puts the avatar about 11 degrees off the view's axis without turning the
  // camera.
  cam->fieldOfView = 40.0f;
  // Off to the avatar's left, so it stands in the screen's left part beside the swatches.
  camera->transform()->SetPosition({-0.9f, 0.95f, 4.5f});
  camera->transform()->SetRotation(platform::Quat::LookRotation({0, 0, -1}));

  GameObject* moon = scene.CreateGameObject("Preview_Moon");
  moon->transform()->SetRotation(platform::Quat::Euler(50, 160, 0));
  auto* moonLight = moon->AddComponent<platform::Light>();
  moonLight->type = platform::LightType::Directional;
  moonLight->color = Color{0.7f, 0.76f, 1.0f};
  moonLight->intensity = 0.55f;
  // Sets no light type, so both points rely on the default of `Light`; only the moon asks for
  // another.
  auto point = [&](const char* name, Vec3 at, Color color, float intensity) {
    GameObject* g = scene.CreateGameObject(name);
    g->transform()->SetPosition(at);
    auto* l = g->AddComponent<platform::Light>();
    l->color = color;
    l->intensity = intensity;
    l->range = 8.0f;
  };
  point("Preview_Lamp", {1.3f, 2.3f, 2.4f}, Color{1.0f, 0.8f, 0.55f}, 1.6f);
  point("Preview_Rim", {-1.2f, 2.0f, -1.6f}, Color{0.3f, 0.9f, 0.9f}, 1.0f);

  // Half the 0.12 height is 0.06, so the box centred at y = -0.06 has its top on y = 0, the level
  // of the avatar's root. The trim is wider by 0.06 on each side and lies lower, from -0.125 to
  // -0.075, so it shows as a band round the edge.
  scenes::MakeBox(scene, "Preview_Stage", {0, -0.06f, 0}, {1.5f, 0.12f, 1.5f},
                  Color::FromBytes(60, 36, 96), false);
  GameObject* trim = scenes::MakeBox(scene, "Preview_StageTrim", {0, -0.1f, 0},
                                     {1.62f, 0.05f, 1.62f}, Color::FromBytes(255, 196, 64), false);
  if (auto* r = trim->GetComponent<platform::MeshRenderer>()) {
    // The glow goes on a copy, because the renderer holds its material by shared pointer and
    // anything else using the same one must keep its look.
    auto m = std::make_shared<platform::Material>(*r->material);
    m->emission = Color{0.5f, 0.38f, 0.12f, 1};
    r->material = m;
  }

  GameObject* avatar = scene.CreateGameObject("Preview_Avatar");
  // The turntable sits on the parent and the body is built beneath it, so all the pieces turn
  // together, one full turn in 20 seconds.
  avatar->AddComponent<frontend::Turntable>()->degreesPerSecond = 18.0f;
  return scenes::avatar::BuildAvatarBody(scene, avatar->transform());
}

void BuildSwatches(Scene& scene, GameObject* card) {
  for (size_t c = 0; c < std::size(kScreens); ++c) {
    const ChannelScreen& s = kScreens[c];
    // Two rows of three tabs: Cloths, at c = 3, gets x = -265 and y = -180. With tabs 250 wide and
    // 100 high this leaves gaps of 15 across and 10 down.
    const float x = -265.0f + 265.0f * float(c % 3);
    const float y = c < 3 ? -70.0f : -180.0f;
    MakeButton(scene, Tab(s), card, {{0.5f, 1}, {x, y}, {250, 100}}, kSecondary, s.label);

    // All six panels lie in the same place, so just one may be active at a time. The gold tab mark
    // is the panel's child and appears and goes with it, which shows the open tab without any code
    // of its own. For Skin it sits at -70 + 230 - 45 = 115 above the panel's top, on the tab's
    // lower edge.
    GameObject* panel = scene.CreateGameObject(Panel(s), card->transform());
    Place(panel, {{0.5f, 1}, {0, -430}, {780, 400}});
    MakeText(scene, Panel(s) + "_Title", panel, {{0.5f, 1}, {0, -25}, {780, 50}},
             std::string(s.label) + " colour", 34, palette::kGold);
    // Under its own tab: the panel's top edge lies 230 below the card's, where the tabs hang.
    MakeImage(scene, Panel(s) + "_TabMark", panel, {{0.5f, 1}, {x, y + 230 - 45}, {250, 10}},
              palette::kGold);
    const auto& materials = scenes::avatar::Palette(s.channel);
    for (size_t i = 0; i < materials.size(); ++i) {
      // Four swatches to a row and two rows, so a palette can hold eight: index 8 would land
      // exactly on index 4.
      const float sx = -285.0f + 190.0f * float(i % 4);
      const float sy = i < 4 ? -130.0f : -315.0f;
      Color face = materials[i]->color;
      MakeButton(scene, Swatch(s, i), panel, {{0.5f, 1}, {sx, sy}, {160, 160}},
                 {face, palette::kInk, 20}, "");
      // The mark hangs from the swatch, found again by name, and at 176 against 160 it reaches 8
      // units past each side.
      GameObject* swatch = scene.FindAny(Swatch(s, i));
      MakeMark(scene, Mark(s, i), swatch, {176, 176}, 9, false);
    }
    // The skin row shows first.
    panel->SetActive(c == 0);
  }
}

void BuildResetPopUp(Scene& scene) {
  GameObject* canvas = MakeCanvas(scene, "PopUpCanvas", 10);
  GameObject* card = nullptr;
  // Two objects come back: the whole pop-up, which is switched on and off, and through the last
  // argument the card that carries the question and the buttons.
  GameObject* popup = MakeDialog(scene, "Reset_PopUp", canvas, {900, 460}, &card);
  MakeText(scene, "Reset_Question", card, {{0.5f, 1}, {0, -140}, {820, 140}},
           "Put every colour back to the first one?", 40);
  MakeButton(scene, "Reset_Yes", card, {{0.5f, 0}, {-200, 100}, {300, 110}}, kDanger, "Yes");
  MakeButton(scene, "Reset_No", card, {{0.5f, 0}, {200, 100}, {300, 110}}, kSecondary, "No");
  popup->SetActive(false);
}

// The named objects, in order; a name the scene lacks is noted by the wiring.
std::vector<GameObject*> Objects(scenes::Wiring& w, const std::vector<std::string>& names) {
  std::vector<GameObject*> out;
  // Each name adds one entry, whatever the lookup gives, so entry i still belongs to name i.
  // Panels and marks are picked by index and depend on this.
  for (const std::string& n : names) out.push_back(w.Object(n));
  return out;
}

// Runs once everything is built, since it finds objects by name. The pop-up and five of the panels
// are already inactive by then, so the lookup has to reach inactive objects too.
void Wire(Scene& scene, const scenes::avatar::AvatarBody& body) {
  scenes::Wiring w(scene);
  if (auto* m = w.Get<CustomizeManager>("CustomizeManager")) {
    w.Resolve(*m, {{&CustomizeManager::clic, "CustomizeManager"},
                   {&CustomizeManager::FadePanel, "FadePanel"},
                   {&CustomizeManager::Reset_PopUp, "Reset_PopUp"}});
    std::vector<std::string> panels;
    for (const ChannelScreen& s : kScreens) panels.push_back(Panel(s));
    m->Panels = Objects(w, panels);
    m->clics = Clicks();
    // Must come before the loop below, which takes its swatch count from the manager's own
    // material lists; an empty list would leave that channel's swatches unbound.
    scenes::avatar::FillPalettes(*m);
    scenes::avatar::TargetBody(body, *m);
    for (size_t c = 0; c < std::size(kScreens); ++c) {
      const ChannelScreen& s = kScreens[c];
      std::vector<std::string> marks;
      const size_t count = (m->*frontend::Info(s.channel).materials).size();
      for (size_t i = 0; i < count; ++i) {
        marks.push_back(Mark(s, i));
        const int index = static_cast<int>(i);
        // Taken by position, while the materials and marks go by `s.channel`. A click on
        // Eye_Swatch_3 therefore calls the update of entry 2 with index 3. The lambda copies the
        // method pointer and the index, as the loop's variables are gone when the click comes.
        auto update = frontend::ScreenChannels()[c].update;
        w.Bind(Swatch(s, i), [m, update, index] { (m->*update)(index); });
      }
      frontend::MarksOf(*m, s.channel) = Objects(w, marks);
      const int tab = static_cast<int>(c);
      w.Bind(Tab(s), [m, tab] { m->Click_Panel(tab); });
    }
    w.Bind("Reset", [m] { m->OpenPopUp(); });
    w.Bind("Reset_Yes", [m] { m->Yes_ResetSkin(); });
    w.Bind("Reset_No", [m] { m->No_ResetSkin(); });
    w.Bind("Back", [m] { m->Back(); });
    w.Bind("Start", [m] { m->Start_Game(); });
  }
  // Outside the `if`, so the check also runs when the manager itself was not found.
  w.Check();
}

}  // namespace

// The order matters at the end: the manager, its audio source and the fade panel must exist before
// `Wire` looks for them. The body returned by the preview is carried through to it, so the manager
// can recolour the avatar on the stand.
void BuildColourScreen(Scene& scene) {
  scenes::avatar::AvatarBody body = BuildPreview(scene);

  // No backdrop here: the preview's night sky is the background.
  GameObject* canvas = MakeCanvas(scene, "ColourCanvas", 0);
  MakeText(scene, "Title", canvas, {{0, 1}, {300, -90}, {500, 100}}, "Dress up", 76,
           palette::kGold);
  GameObject* card = MakeImage(scene, "Colour_Card", canvas, {{1, 0.5f}, {-450, 30}, {820, 800}},
                               palette::kCard, true)
                         ->gameObject();
  BuildSwatches(scene, card);
  MakeButton(scene, "Reset", card, {{0.5f, 0}, {0, 70}, {380, 100}}, kDanger, "Reset colours");
  MakeButton(scene, "Back", canvas, {{0, 0}, {200, 100}, {300, 110}}, kSecondary, "Back");
  MakeButton(scene, "Start", canvas, {{1, 0}, {-200, 100}, {300, 110}}, kPrimary, "Start");
  BuildResetPopUp(scene);

  GameObject* controller = scene.CreateGameObject("CustomizeManager");
  controller->AddComponent<CustomizeManager>();
  controller->AddComponent<platform::AudioSource>();
  MakeFadePanel(scene);
  Wire(scene, body);
}

}  // namespace scenes::front
