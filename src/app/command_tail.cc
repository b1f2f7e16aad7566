#include "app/command_tail.h"

#include "platform/ascii.h"

namespace plux {

std::string CommandTail(int argc, const char* const* argv) {
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail += ' ';
    tail += argv[i];
  }
  return tail;
}

std::string TargetNameFromTail(std::string_view tail) {
  // Only blanks are skipped; a tab is part of the name.
  const size_t start = tail.find_first_not_of(' ');
  return AsciiUpper(start == std::string_view::npos ? std::string_view() : tail.substr(start));
}

}  // namespace plux
