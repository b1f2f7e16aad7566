#include "config/codes.h"

namespace plux {
namespace {

// Names stored as one text of fixed-width entries; a code past the end
// selects the empty text.
std::string_view TableEntry(std::string_view table, size_t width, unsigned char code) {
  const size_t start = width * code;
  if (start >= table.size()) return {};
  return table.substr(start, width);
}

}  // namespace

GroupLetterText GroupLetters(uint32_t flags) {
  GroupLetterText text;
  for (int m = 0; m < kGroupFlagCount; ++m) {
    text.letters[m] = static_cast<char>((HasGroupFlag(flags, m) ? 'A' : 'a') + m);
  }
  return text;
}

std::string_view ArchiveTypeName(unsigned char code) {
  return TableEntry("ZIPARJLHAARCPAK", 3, code);
}

std::string_view RoutingFlagName(unsigned char code) {
  return TableEntry("NormalHold  DirectCrash ", 6, code);
}

}  // namespace plux
