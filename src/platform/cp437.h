// The PC character set (code page 437): what each byte looks like on screen.
// Every byte has a printable glyph, so no byte reaches a terminal raw.
#pragma once

#include <string_view>

namespace plux {

// UTF-8 text of the glyph the PC shows for `code`. Code 0 shows as a blank;
// codes 1 to 31 and 127 are the PC's symbols (27, ESC, is a left arrow).
std::string_view Cp437Glyph(unsigned char code);

}  // namespace plux
