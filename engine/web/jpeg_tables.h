#pragma once
// The stb_image of the system (2.27) writes past the end of its Huffman tables when a JPEG's
// table claims more than 256 codes (a table defined in the header, or between the scans of a
// progressive file; stbi_info reads the header too). Until the system's copy is mended, every
// JPEG is walked marker by marker, as the decoder walks it, before any of it reaches the decoder.
#include <string>
#include <string_view>

namespace engine::web {

// False, with `error` saying why, when a Huffman table of a JPEG holds more than 256 codes.
// Anything that is not a JPEG, and any damage the decoder itself refuses, passes.
bool JpegHuffmanTablesFit(std::string_view bytes, std::string& error);

}  // namespace engine::web
