#include "app/command_tail.h"

#include "platform/ascii.h"

namespace plux {

std::string TargetNameFromTail(std::string_view tail) {
  // Only blanks are skipped; a tab is part of the name.
  const size_t start = tail.find_first_not_of(' ');
  return AsciiUpper(start == std::string_view::npos ? std::string_view() : tail.substr(start));
}

}  // namespace plux
