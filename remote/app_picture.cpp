#include "remote/app_picture.h"

namespace remote {

std::shared_ptr<const platform::Sprite> WholePictureSprite(
    const std::shared_ptr<const platform::Texture>& texture) {
  auto sprite = std::make_shared<platform::Sprite>();
  sprite->texture = texture;
  sprite->rect = {0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height)};
  sprite->pivot = {0.5f, 0.5f};
  return sprite;
}

void ShowPicture(platform::Image* image, const std::shared_ptr<const platform::Texture>& texture) {
  if (!image || !texture) return;
  image->sprite = WholePictureSprite(texture);
  image->color = platform::Color{1, 1, 1, 1};
}

}  // namespace remote
