// Configuration texts as the export formats write them: whether a text has a
// control byte (which no format can quote), where UTF-8 text may be cut, and
// stored passwords. Texts themselves are written as the PC shows them
// (ShownAsPcText), so no control byte reaches the output.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "rules/address_fault.h"

namespace plux {

// Whether `bytes` holds a control byte (0 to 31, or 127), which no format can
// quote.
bool HasControl(std::string_view bytes);

// The longest start of `text` of at most `size` bytes that ends between two
// characters of UTF-8 (`text` is UTF-8).
std::string_view Utf8Prefix(std::string_view text, size_t size);

// A password as stored, after the NUL rule; empty when only blanks are left,
// which is no password.
std::string_view StoredPassword(std::string_view field);

}  // namespace plux
