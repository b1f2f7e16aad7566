#include "app/command_tail.h"

#include "platform/ascii.h"

namespace plux {

std::string CommandTail(const std::vector<std::string>& arguments) {
  std::string tail;
  for (size_t i = 0; i < arguments.size(); ++i) {
    if (i > 0) tail += ' ';
    tail += arguments[i];
  }
  return tail;
}

std::string TargetNameFromTail(std::string_view tail) {
  // Only blanks are skipped; a tab is part of the name.
  const size_t start = tail.find_first_not_of(' ');
  return AsciiUpper(start == std::string_view::npos ? std::string_view() : tail.substr(start));
}

}  // namespace plux
