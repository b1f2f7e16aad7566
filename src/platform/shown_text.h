// Texts of the configuration or the command line made fit to be shown on a
// terminal: whatever the bytes, no control or escape byte comes out raw, and
// what comes out is valid UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace plux {

// PC text (a DOS name, a text of the configuration) as the screen shows it:
// printable ASCII as it is, every other byte as its code page 437 glyph in
// UTF-8 (NUL as a blank).
std::string ShownAsPcText(std::string_view bytes);
// The same, appended to `out`.
void AppendShownAsPcText(std::string_view bytes, std::string& out);

// Linux text (a path, an argument), which may be UTF-8 already: valid UTF-8
// is kept but for control characters (below 32, 127, and the C1 codes U+0080
// to U+009F, which some terminals obey); those bytes, and every byte that is
// not part of valid UTF-8, show as their PC glyph.
std::string ShownAsLinuxText(std::string_view bytes);

// Linux text made valid UTF-8, for a document that escapes control characters
// itself (JSON): valid UTF-8 as it is, every byte that is not part of valid
// UTF-8 as its PC glyph.
std::string LinuxTextAsUtf8(std::string_view bytes);

// The length of the valid UTF-8 sequence that `text` begins with (1 for
// ASCII), or 0 when it begins with none (empty, or a byte that is not the
// start of a complete, shortest-form sequence of a code point).
size_t Utf8SequenceLength(std::string_view text);

}  // namespace plux
