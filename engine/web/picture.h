#pragma once
// Turns a downloaded body into a texture. The picture's size is read from its header before
// anything is decoded, so a small file that claims a huge picture costs nothing.
//
// Supports: PNG (8 or 16 bits, grey, palette, RGB, with or without alpha), decoded to RGBA,
// top row first. Does not: JPEG (see picture.cpp), GIF, BMP, animated or HDR pictures; those
// fail with an error text.
#include <memory>
#include <string>
#include <string_view>

#include "engine/web/limits.h"
#include "platform/render.h"

namespace engine::web {

// The texture, or nullptr with `error` saying why.
std::shared_ptr<const platform::Texture> DecodePicture(std::string_view bytes, const Limits& limits,
                                                       std::string& error);

}  // namespace engine::web
