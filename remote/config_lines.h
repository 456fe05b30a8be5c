#pragma once
// How the remote configuration document is cut into its numbered lines: every carriage return
// and every line feed ends a piece, empty pieces vanish (so CRLF endings and blank lines leave
// nothing behind), and pieces that begin with "//" or "#" are comments. Nothing is trimmed: a
// space is part of a value, and a line of spaces is a line.
#include <string>
#include <string_view>
#include <vector>

namespace remote {

std::vector<std::string> CutConfigLines(std::string_view body);

}  // namespace remote
