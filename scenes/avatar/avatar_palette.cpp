/*
 * Holds the table of selectable avatar materials and hands it out by channel. The first call to
 * Palette builds all the lists at once through All, and later calls return references to the same
 * ones. FillPalettes gives a colour component these lists, so the body builder and the component
 * work with the same material objects, and a change made to one material would show on everything
 * that wears it.
 */
#include "scenes/avatar/avatar_palette.h"

#include <array>
#include <initializer_list>
#include <string>

namespace scenes::avatar {

namespace {

using frontend::ColourChannel;
using platform::Color;

// One row of the table. Make turns it into a material whose name joins channel and swatch, such as
// "Skin_Porcelain".
struct Swatch {
  const char* name;
  Color color;
  // A factor on the colour: 0 gives no light, 0.25 a quarter of each component.
  float glow;  // a little light of its own, so an accessory still reads in the dark
};

frontend::MaterialList Make(const char* channel, std::initializer_list<Swatch> swatches) {
  frontend::MaterialList list;
  for (const Swatch& s : swatches) {
    auto m = std::make_shared<platform::Material>();
    m->name = std::string(channel) + "_" + s.name;
    m->color = s.color;
    // The light keeps the swatch's own hue, since red, green and blue are scaled alike. Alpha
    // stays 1 whatever the glow.
    m->emission = Color{s.color.r * s.glow, s.color.g * s.glow, s.color.b * s.glow, 1};
    list.push_back(std::move(m));
  }
  return list;
}

// Picked to sit together under warm bulbs and a cold moon: skins and hair stay natural, the
// clothes are the fair's own reds, blues and golds, and the scarf and mallet glow faintly.
std::array<frontend::MaterialList, frontend::kColourChannelCount> Build() {
  // The lists must stand in the numeric order of ColourChannel, because Palette uses the channel's
  // value as the index. One list too few would still compile and leave the last channel empty.
  return {{
      Make("Skin", {{"Porcelain", Color::FromBytes(246, 222, 204), 0},
                    {"Peach", Color::FromBytes(236, 190, 156), 0},
                    {"Honey", Color::FromBytes(214, 160, 114), 0},
                    {"Tan", Color::FromBytes(184, 132, 92), 0},
                    {"Bronze", Color::FromBytes(148, 100, 68), 0},
                    {"Umber", Color::FromBytes(108, 72, 48), 0},
                    {"Ebony", Color::FromBytes(74, 50, 36), 0}}),
      Make("Hair", {{"Jet", Color::FromBytes(28, 24, 28), 0},
                    {"Chestnut", Color::FromBytes(96, 58, 34), 0},
                    {"Auburn", Color::FromBytes(140, 56, 30), 0},
                    {"Copper", Color::FromBytes(196, 98, 44), 0},
                    {"Blond", Color::FromBytes(228, 190, 110), 0},
                    {"Platinum", Color::FromBytes(232, 228, 214), 0},
                    {"Candy", Color::FromBytes(240, 120, 180), 0.1f},
                    {"Midnight", Color::FromBytes(52, 70, 160), 0.1f}}),
      Make("Eye", {{"Brown", Color::FromBytes(92, 56, 30), 0},
                   {"Hazel", Color::FromBytes(142, 110, 52), 0},
                   {"Green", Color::FromBytes(64, 150, 84), 0.1f},
                   {"Blue", Color::FromBytes(70, 130, 210), 0.1f},
                   {"Grey", Color::FromBytes(150, 160, 170), 0.1f},
                   {"Violet", Color::FromBytes(150, 90, 210), 0.15f}}),
      Make("Cloths", {{"Ringmaster", Color::FromBytes(180, 30, 44), 0},
                      {"Royal", Color::FromBytes(40, 70, 170), 0},
                      {"Emerald", Color::FromBytes(24, 130, 84), 0},
                      {"Mustard", Color::FromBytes(210, 160, 40), 0},
                      {"Plum", Color::FromBytes(110, 40, 130), 0},
                      {"Teal", Color::FromBytes(30, 130, 140), 0},
                      {"Charcoal", Color::FromBytes(54, 56, 64), 0},
                      {"Cream", Color::FromBytes(232, 220, 190), 0}}),
      Make("Scarf", {{"Gold", Color::FromBytes(250, 196, 60), 0.25f},
                     {"Crimson", Color::FromBytes(220, 40, 60), 0.25f},
                     {"Turquoise", Color::FromBytes(40, 210, 200), 0.25f},
                     {"Magenta", Color::FromBytes(230, 50, 170), 0.25f},
                     {"Lime", Color::FromBytes(150, 230, 60), 0.25f},
                     {"Tangerine", Color::FromBytes(250, 130, 30), 0.25f},
                     {"Snow", Color::FromBytes(240, 240, 244), 0.2f},
                     {"Navy", Color::FromBytes(30, 40, 100), 0.2f}}),
      Make("Mallet", {{"Oak", Color::FromBytes(164, 112, 62), 0},
                      {"Lacquer_Red", Color::FromBytes(200, 36, 36), 0.15f},
                      {"Lacquer_Blue", Color::FromBytes(40, 90, 210), 0.15f},
                      {"Brass", Color::FromBytes(222, 180, 80), 0.2f},
                      {"Silver", Color::FromBytes(196, 200, 210), 0.15f},
                      {"Bubblegum", Color::FromBytes(250, 140, 200), 0.2f}}),
  }};
}

const std::array<frontend::MaterialList, frontend::kColourChannelCount>& All() {
  // A local static is built on first use, so code that runs during static initialisation can ask
  // for a palette too, and the language guarantees a single construction even with several
  // threads.
  static const auto lists = Build();
  return lists;
}

}  // namespace

const frontend::MaterialList& Palette(ColourChannel channel) {
  // The index is not checked, so the channel must be one of the enumeration's real values below
  // kColourChannelCount.
  return All()[static_cast<size_t>(channel)];
}

void FillPalettes(frontend::AvatarColours& colours) {
  // Each channel's entry holds a pointer to the member that takes its list, so this loop needs no
  // case for each channel. The dot binds tighter than the member access, so c.materials is read
  // first and then applied to colours.
  for (const frontend::ColourChannelInfo& c : frontend::ColourChannels())
    colours.*c.materials = Palette(c.channel);
}

}  // namespace scenes::avatar
