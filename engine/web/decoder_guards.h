#pragma once
// Walks a downloaded PNG the way the system's stb_image (2.27) will, before any of it reaches
// the decoder, and refuses the shapes that decoder mishandles (found by fuzzing it):
// - a PNG whose image data begins with an empty chunk makes it copy zero bytes to a null
//   buffer, which is undefined behaviour;
// - a PNG image data chunk that claims more bytes than the file holds makes it allocate what
//   the chunk claims (up to 4 GiB, from a file of a few hundred bytes) before it finds the
//   bytes missing. It would refuse the file then; it is refused before the allocation instead.
// Anything else, and any damage the decoder itself refuses, passes.
#include <string>
#include <string_view>

namespace engine::web {

// False, with `error` saying why, when a PNG's first image data chunk is empty, or one runs past
// the end of the file.
bool PngImageDataFits(std::string_view bytes, std::string& error);

}  // namespace engine::web
