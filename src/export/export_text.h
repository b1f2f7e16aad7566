// Configuration texts as the export formats write them: whether a text has a
// control byte (rules/control_text.h), where UTF-8 text may be cut, and
// stored passwords (config/password.h). Texts themselves are written as the PC shows them
// (ShownAsPcText), so no control byte reaches the output.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "config/password.h"
#include "rules/address_fault.h"
#include "rules/control_text.h"

namespace plux {

// The longest start of `text` of at most `size` bytes that ends between two
// characters of UTF-8 (`text` is UTF-8).
std::string_view Utf8Prefix(std::string_view text, size_t size);

}  // namespace plux
