/*
 * Scans from one line break to the next, keeping pieces in order: "a\r\n#b\nc" yields "a" and "c".
 */
#include "remote/config_lines.h"

namespace remote {

std::vector<std::string> CutConfigLines(std::string_view body) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= body.size()) {
    size_t end = body.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = body.size();
    std::string_view piece = body.substr(start, end - start);
    const bool comment = piece.substr(0, 2) == "//" || piece.substr(0, 1) == "#";
    if (!piece.empty() && !comment) lines.emplace_back(piece);
    // After the last piece, end is body.size(), so start passes it and the loop stops.
    start = end + 1;
  }
  return lines;
}

}  // namespace remote
