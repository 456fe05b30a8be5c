#pragma once
// What the cross-promotion panels share: a sprite that shows a whole downloaded picture.
#include <memory>

#include "platform/render.h"
#include "platform/ui.h"

namespace remote {

// The rectangle from (0, 0) to the texture's width and height, turned around its centre.
std::shared_ptr<const platform::Sprite> WholePictureSprite(
    const std::shared_ptr<const platform::Texture>& texture);

// Puts the downloaded picture on `image` in its own colours: the image's colour until then is
// the empty slot's (a dark placeholder), and the renderer multiplies a sprite by it.
void ShowPicture(platform::Image* image, const std::shared_ptr<const platform::Texture>& texture);

}  // namespace remote
