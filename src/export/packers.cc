#include "export/packers.h"

namespace plux {
namespace {

int HexDigit(char c) { return c <= '9' ? c - '0' : c - 'a' + 10; }

bool ShownAsItself(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
}

}  // namespace

void AppendPackerCommand(std::string_view command, const PackerPlaceholders& marks,
                         std::string& out) {
  struct Mark {
    std::string_view placeholder;
    std::string_view spelling;
  };
  const Mark kMarks[] = {
      {"{archive}", marks.archive}, {"{files}", marks.files}, {"{dir}", marks.dir}};
  while (!command.empty()) {
    bool replaced = false;
    for (const Mark& mark : kMarks) {
      if (command.starts_with(mark.placeholder)) {
        out += mark.spelling;
        command.remove_prefix(mark.placeholder.size());
        replaced = true;
        break;
      }
    }
    if (!replaced) {
      out += command.front();
      command.remove_prefix(1);
    }
  }
}

void AppendCrashMailRecognition(const LinuxPacker& packer, std::string& out) {
  out.append(packer.offset, '?');
  constexpr char kHex[] = "0123456789ABCDEF";
  for (size_t i = 0; i + 1 < packer.signature.size(); i += 2) {
    if (packer.signature[i] == '?') {
      out += '?';
      continue;
    }
    const int byte = HexDigit(packer.signature[i]) << 4 | HexDigit(packer.signature[i + 1]);
    if (ShownAsItself(static_cast<char>(byte))) {
      out += static_cast<char>(byte);
    } else {
      out += '$';
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    }
  }
}

}  // namespace plux
