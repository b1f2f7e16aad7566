// Whether an echo area's name can travel as an echomail tag: tags are bytes
// in mail packets and words in every tosser's configuration, so a tag is not
// empty, has no blank and is printable ASCII. One rule for the check and the
// exports; what a single reader reserves is its row of reader_limits.h.
#pragma once

#include <string_view>

namespace plux {

enum class EchoTagFault {
  kNone,
  kEmpty,                  // nothing before the first NUL
  kBlank,                  // a blank, which ends a word
  kOutsidePrintableAscii,  // a control byte or a byte above 126
};

// `tag` is the name after the NUL rule.
constexpr EchoTagFault EchoTagFaultOf(std::string_view tag) {
  if (tag.empty()) return EchoTagFault::kEmpty;
  bool blank = false;
  for (const char byte : tag) {
    const auto code = static_cast<unsigned char>(byte);
    if (code < 0x20 || code > 0x7e) return EchoTagFault::kOutsidePrintableAscii;
    blank = blank || code == ' ';
  }
  return blank ? EchoTagFault::kBlank : EchoTagFault::kNone;
}

}  // namespace plux
