#include "app/command_tail.h"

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
  std::string name(start == std::string_view::npos ? std::string_view() : tail.substr(start));
  for (char& c : name) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return name;
}

}  // namespace plux
