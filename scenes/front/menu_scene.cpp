// Build index 0, the main menu: title, the big buttons, the featured slot and the More Games
// and About panels, the error notice, the surviving music and the screen fade.
//
// The menu starts in its in-review presentation: "MoreGame" and "R2" (the More Games buttons)
// and "FeaturedGame" hidden, "RateUs" shown. The remote configuration only ever moves them the
// other way; its components go on "RemoteConfig", and the panel's pictures, names and tap
// targets are "App1" .. "App3", "App1_Name" .. "App3_Name", "App1_Card" .. "App3_Card",
// "Featured_App", "Featured_App_Name" and "Featured_Comment".
#include <string>

#include "build_settings.h"
#include "frontend/main_menu_manager.h"
#include "frontend/music_manager.h"
#include "frontend/scene_indices.h"
#include "frontend/screen_fade.h"
#include "frontend/share_app.h"
#include "frontend/story_link.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "scenes/front/front_scenes.h"
#include "scenes/front/front_sounds.h"
#include "scenes/front/front_ui.h"
#include "scenes/remote/promotion_panels.h"
#include "scenes/wiring.h"

namespace scenes::front {

namespace {

using platform::Color;
using platform::GameObject;
using platform::Scene;
using platform::Vec2;

// The clip comes from MenuMusic(), which synthesises it on first use and then hands out the same
// one, so coming back to the menu does not pay for the synthesis again.
void BuildMusic(Scene& scene) {
  GameObject* music = scene.CreateGameObject("Bg_Music");
  // The manager first: a second copy is switched off before its source could start.
  music->AddComponent<frontend::MusicManager>();
  auto* source = music->AddComponent<platform::AudioSource>();
  source->clip = MenuMusic();
  source->loop = true;
  source->playOnAwake = true;
  source->volume = 0.6f;
}

void BuildTitle(Scene& scene, GameObject* canvas) {
  // Anchor y = 1 is the top edge, so negative offsets run downwards: the title's centre sits 185
  // units below the top and the subtitle's 290.
  MakeText(scene, "Title", canvas, {{0.5f, 1}, {0, -185}, {1400, 160}}, "CARNIVAL ESCAPE", 124,
           palette::kGold);
  MakeText(scene, "Subtitle", canvas, {{0.5f, 1}, {0, -290}, {1400, 60}},
           "Locked in the fair after dark. Find the way out.", 40);
}

void BuildButtons(Scene& scene, GameObject* canvas) {
  const Vec2 big{640, 130};
  MakeButton(scene, "NewGame", canvas, {{0.5f, 0.5f}, {0, 80}, big}, kPrimary, "New Game");
  // The live button and its grey twin share one offset and size, so showing one in place of the
  // other moves nothing on the screen. WireMenu hands both to the menu manager but binds a press
  // to this one alone.
  MakeButton(scene, "_ContinueButton", canvas, {{0.5f, 0.5f}, {0, -80}, big}, kPrimary, "Continue");
  platform::Button* off = MakeButton(scene, "_ContinueButton_Disabled", canvas,
                                     {{0.5f, 0.5f}, {0, -80}, big}, kDisabled, "Continue");
  off->interactable = false;
  // Built even though it starts hidden, because WireMenu binds its press by name.
  MakeButton(scene, "MoreGame", canvas, {{0.5f, 0.5f}, {0, -235}, {640, 110}}, kSecondary,
             "More Games")
      ->gameObject()
      ->SetActive(false);
  // Hangs off the right edge rather than the centre, level with "MoreGame": at x = -190 and 300
  // wide it covers 40 to 340 units in from the edge. WireMenu gives both buttons the same action.
  MakeButton(scene, "R2", canvas, {{1, 0.5f}, {-190, -235}, {300, 110}}, kDanger, "More fun!")
      ->gameObject()
      ->SetActive(false);

  // The small row along the bottom edge.
  const Vec2 small{300, 100};
  // Shared by the four buttons of the row. Their centres stand 320 apart (-480, -160, 160, 480)
  // and each is 300 wide, which leaves gaps of 20.
  const float y = 100;
  MakeButton(scene, "About", canvas, {{0.5f, 0}, {-480, y}, small}, kSecondary, "About");
  platform::Button* pp =
      MakeButton(scene, "PP", canvas, {{0.5f, 0}, {-160, y}, small}, kSecondary, "Privacy policy");
  // The longest label of the row, so it drops from the 40 of kSecondary to 34 to suit the same
  // 300-unit button.
  pp->gameObject()->GetComponentInChildren<platform::Text>()->fontSize = 34;
  MakeButton(scene, "RateUs", canvas, {{0.5f, 0}, {160, y}, small}, kSecondary, "Rate Us");
  platform::Button* share =
      MakeButton(scene, "Share", canvas, {{0.5f, 0}, {480, y}, small}, kSecondary, "Share");
  // The component sits on the button's own object, because WireMenu asks for it under the name
  // "Share".
  share->gameObject()->AddComponent<frontend::ShareApp>();
}

// The featured game of the remote configuration, at the menu's left edge; hidden until the
// configuration asks for it.
void BuildFeaturedSlot(Scene& scene, GameObject* canvas) {
  // Anchored to the left edge, the card covers x = 50 to 380. On a 4:3 screen, 1440 units wide,
  // the big buttons begin at 720 - 320 = 400, so only 20 units separate them: a wider card would
  // run under the buttons there.
  platform::Image* card =
      MakeImage(scene, "FeaturedGame", canvas, {{0, 0.5f}, {215, -60}, {330, 500}}, palette::kCard);
  GameObject* g = card->gameObject();
  MakeText(scene, "Featured_Title", g, {{0.5f, 1}, {0, -40}, {330, 50}}, "Featured", 36,
           palette::kGold);
  MakeImage(scene, "Featured_App", g, {{0.5f, 1}, {0, -200}, {250, 250}}, palette::kDusk);
  MakeText(scene, "Featured_App_Name", g, {{0.5f, 0}, {0, 120}, {310, 50}}, "", 34);
  MakeText(scene, "Featured_Comment", g, {{0.5f, 0}, {0, 55}, {310, 70}}, "", 26);
  g->SetActive(false);
}

// MakeDialog returns the full-screen shade and passes the centred card back through its last
// argument. Contents go on the card, while showing and hiding is done on the shade, so both come
// and go together.
void BuildMoreGamesPanel(Scene& scene, GameObject* canvas) {
  GameObject* card = nullptr;
  GameObject* panel = MakeDialog(scene, "MoreGamesPanel", canvas, {1400, 800}, &card);
  MakeText(scene, "MoreGames_Title", card, {{0.5f, 1}, {0, -80}, {1000, 90}}, "More Games", 72,
           palette::kGold);
  for (int i = 1; i <= 3; ++i) {
    const std::string app = "App" + std::to_string(i);
    // Gives -450, 0 and 450. Tiles 400 wide leave gaps of 50 between them and the same margin at
    // either side of the 1400-unit card.
    const float x = -450.0f + 450.0f * float(i - 1);
    platform::Button* tile =
        MakeButton(scene, app + "_Card", card, {{0.5f, 0.5f}, {x, -50}, {400, 540}},
                   {palette::kDusk, palette::kCream, 36}, "");
    GameObject* t = tile->gameObject();
    // The picture leaves takesPresses at false, so a tap on it is left for the tile's button
    // underneath.
    MakeImage(scene, app, t, {{0.5f, 1}, {0, -190}, {320, 320}}, palette::kNight);
    MakeText(scene, app + "_Name", t, {{0.5f, 0}, {0, 90}, {380, 80}}, "Coming soon", 36);
  }
  MakeButton(scene, "MoreGames_Close", card, {{1, 1}, {-70, -70}, {100, 100}}, kDanger, "X");
  panel->SetActive(false);
}

// `hasIntro` says whether the intro scene is registered; it decides only whether the Story button
// shows.
void BuildAboutPanel(Scene& scene, GameObject* canvas, bool hasIntro) {
  GameObject* card = nullptr;
  GameObject* panel = MakeDialog(scene, "AboutPanel", canvas, {1400, 920}, &card);
  MakeText(scene, "About_Title", card, {{0.5f, 1}, {0, -80}, {1000, 90}}, "About", 72,
           palette::kGold);
  MakeText(scene, "About_Version", card, {{0.5f, 1}, {0, -160}, {1200, 50}},
           std::string("Carnival Escape, version ") + build_settings::kVersion, 38);
  MakeText(scene, "About_Credits_Title", card, {{0.5f, 1}, {0, -240}, {1200, 50}},
           "Made with these fine libraries, with thanks to their authors:", 32, palette::kGold);
  const char* credits[] = {
      "SDL2 (zlib licence)",
      "SDL2_mixer (zlib licence)",
      "OpenGL ES 3 (Khronos Group)",
      "Bullet Physics (zlib licence)",
      "Recast & Detour (zlib licence)",
      "SQLite (public domain)",
      "libcurl (curl licence)",
      "stb (public domain or MIT)",
      "GLM (MIT licence)",
      "DejaVu fonts (Bitstream Vera licence)",
  };
  // Fills two columns row by row: i = 5 is the right column of the third row, x = 330 and y = -310
  // - 120 = -430. The bound must equal the number of entries in `credits`. The last row ends 575
  // units below the card's top, and the Story button begins at 770, which limits how many rows can
  // be added.
  for (int i = 0; i < 10; ++i) {
    const float x = (i % 2 == 0) ? -330.0f : 330.0f;
    const float y = -310.0f - 60.0f * float(i / 2);
    MakeText(scene, "About_Credit_" + std::to_string(i + 1), card, {{0.5f, 1}, {x, y}, {640, 50}},
             credits[i], 30);
  }
  MakeButton(scene, "About_Close", card, {{1, 1}, {-70, -70}, {100, 100}}, kDanger, "X");
  // Created whether or not the intro exists, since BuildMainMenu fetches "Story" by name to attach
  // its StoryLink.
  platform::Button* story =
      MakeButton(scene, "Story", card, {{0.5f, 0}, {0, 95}, {420, 110}}, kPrimary, "Story");
  // The intro is its own scene; without it in the build the button has nowhere to go.
  story->gameObject()->SetActive(hasIntro);
  panel->SetActive(false);
}

// Sorting order 50 puts the notice above the menu (0) and the panels (10), so an error shows even
// while a panel is open. The outer "Error" object stays active and carries the animator and
// NoticeFlash; only the red box inside it starts hidden.
void BuildErrorNotice(Scene& scene) {
  GameObject* canvas = MakeCanvas(scene, "NoticeCanvas", 50);
  GameObject* error = scene.CreateGameObject("Error", canvas->transform());
  Place(error, {{0.5f, 1}, {0, -290}, {1000, 110}});
  auto* animator = error->AddComponent<platform::Animator>();
  platform::Image* notice =
      MakeImage(scene, "Error_Notice", error, {{0.5f, 0.5f}, {}, {1000, 110}}, palette::kRed);
  MakeText(scene, "Error_Text", notice->gameObject(), {{0.5f, 0.5f}, {}, {960, 100}},
           "Something went wrong. Please try again.", 38);
  notice->gameObject()->SetActive(false);
  auto* flash = error->AddComponent<frontend::NoticeFlash>();
  flash->animator = animator;
  flash->notice = notice->gameObject();
}

// Connects components to objects purely by name, so renaming an object in a builder above means
// changing the same string here.
void WireMenu(Scene& scene) {
  using M = frontend::MainMenuManager;
  scenes::Wiring w(scene);
  auto* menu = w.Get<M>("MainMenuManager");
  if (menu) {
    // Pairs each member with the object it must point at. `clic` names the controller itself,
    // which is where BuildMainMenu adds an AudioSource.
    w.Resolve(*menu, {{&M::MoreGamesPanel, "MoreGamesPanel"},
                      {&M::AboutPanel, "AboutPanel"},
                      {&M::clic, "MainMenuManager"},
                      {&M::_ContinueButton, "_ContinueButton"},
                      {&M::_ContinueButton_Disabled, "_ContinueButton_Disabled"},
                      {&M::FadePanel, "FadePanel"},
                      {&M::Error, "Error"}});
    menu->clics = Clicks();
    // The handlers keep a raw pointer to the manager, so it must live as long as the buttons do;
    // both belong to this scene.
    w.Bind("NewGame", [menu] { menu->NewGame(); });
    w.Bind("_ContinueButton", [menu] { menu->Continue(); });
    w.Bind("MoreGame", [menu] { menu->ShowMoreGamesPanel(); });
    w.Bind("R2", [menu] { menu->ShowMoreGamesPanel(); });
    w.Bind("MoreGames_Close", [menu] { menu->CloseMoreGamesPanel(); });
    w.Bind("About", [menu] { menu->ShowAboutPanel(); });
    w.Bind("About_Close", [menu] { menu->CloseAboutPanel(); });
    w.Bind("PP", [menu] { menu->PP(); });
    w.Bind("RateUs", [menu] { menu->RateUs(); });
  }
  if (auto* share = w.Get<frontend::ShareApp>("Share"))
    w.Bind("Share", [share] { share->Share_App(); });
  if (auto* story = w.Get<frontend::StoryLink>("Story")) {
    // The link gets the menu manager and the same "FadePanel" that the menu itself uses.
    story->menu = menu;
    w.Resolve(*story, {{&frontend::StoryLink::FadePanel, "FadePanel"}});
    w.Bind("Story", [story] { story->Open(); });
  }
  // The remote configuration and the cross-promotion panel, on "RemoteConfig".
  scenes::remote::WireMenuPromotion(w);
  // Comes after the last use of `w`, the promotion panel's wiring included.
  w.Check();
}

}  // namespace

void BuildMainMenu(Scene& scene) {
  BuildMusic(scene);
  GameObject* canvas = MakeCanvas(scene, "MenuCanvas", 0);
  MakeBackdrop(scene, canvas);
  BuildTitle(scene, canvas);
  BuildButtons(scene, canvas);
  BuildFeaturedSlot(scene, canvas);

  // A second canvas, sorted above the menu's, so an open panel's shade covers the buttons and the
  // featured card.
  GameObject* panels = MakeCanvas(scene, "PanelCanvas", 10);
  BuildMoreGamesPanel(scene, panels);
  BuildAboutPanel(scene, panels, scene.engine().scenes().IsRegistered(frontend::kIntro));
  BuildErrorNotice(scene);

  // Where the remote configuration and the cross-promotion panel attach.
  scene.CreateGameObject("RemoteConfig");

  GameObject* controller = scene.CreateGameObject("MainMenuManager");
  controller->AddComponent<frontend::MainMenuManager>();
  controller->AddComponent<platform::AudioSource>();
  // "Story" already sits under the switched-off AboutPanel, so the lookup has to reach inactive
  // objects. The component must be added before WireMenu asks for it.
  scene.FindAny("Story")->AddComponent<frontend::StoryLink>()->sceneIndex = frontend::kIntro;
  MakeFadePanel(scene);
  // Stays last: the wiring looks up objects made by all the steps above, down to the fade panel.
  WireMenu(scene);
}

}  // namespace scenes::front
