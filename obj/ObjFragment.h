// A piece of an input file as a message can show it: quoted, non-printable
// bytes escaped (a NUL would cut the message short, binary junk would reach
// the terminal raw) and a long piece shortened.
#pragma once

#include <string>
#include <string_view>

// 'text' with bytes outside printable ASCII as \xNN; past 40 bytes, the first
// 40 followed by "...".
std::string ShownFragment(std::string_view text);
