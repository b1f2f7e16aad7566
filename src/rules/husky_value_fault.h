// Whether a value can be given to Husky's programs (hpt, htick, tparser) in
// their fidoconfig file as the value it is. Their parser runs the text
// between two backticks as a shell command and puts an environment variable
// in place of [NAME] on every line that is no comment; a "#" between blanks
// begins a comment; a "\" after a blank at the end of a line joins the next
// line to it; blanks around a value, and quotes around a name, are dropped;
// a path with | < > or "/../" is refused, and a message base's path ends at
// its first blank. It refuses an address in net 0 and a point of a net host.
// Each was found by trying tparser 1.9.
#pragma once

#include <string_view>

#include "config/node_address.h"

namespace plux {

enum class HuskyValueFault {
  kNone,
  kControl,          // a control byte
  kCommand,          // a backtick
  kVariable,         // [ and a later ]
  kComment,          // a "#" between blanks (or at an end)
  kJoinsLine,        // a "\" after a blank at the end
  kOuterBlank,       // a blank first or last
  kQuoteFirst,       // a quote first, dropped with its partner
  kQuote,            // a quote inside a quoted text
  kPathCharacter,    // | < > in a path
  kParentDirectory,  // "/../" or "/./" in a path
  kBlank,            // a blank in a value read as one word
};

// Where a value stands on its line.
enum class HuskyValue {
  kRestOfLine,  // a password: the rest of its line, as it is
  kName,        // a sysop name or an origin: the rest of its line, unquoted
  kWord,        // a tag: one word
  kQuoted,      // a description, between quotes
  kPath,        // a directory: the rest of its line
  kBasePath,    // a message base or a file: one word
};

constexpr HuskyValueFault HuskyValueFaultOf(std::string_view text, HuskyValue value) {
  constexpr auto npos = std::string_view::npos;
  for (const char byte : text) {
    const auto code = static_cast<unsigned char>(byte);
    if (code < 0x20 || code == 0x7f) return HuskyValueFault::kControl;
  }
  if (text.find('`') != npos) return HuskyValueFault::kCommand;
  if (const size_t open = text.find('['); open != npos && text.find(']', open) != npos) {
    return HuskyValueFault::kVariable;
  }
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '#' && (i == 0 || text[i - 1] == ' ') &&
        (i + 1 == text.size() || text[i + 1] == ' ')) {
      return HuskyValueFault::kComment;
    }
  }
  if (text.ends_with('\\') && (text.size() == 1 || text[text.size() - 2] == ' ')) {
    return HuskyValueFault::kJoinsLine;
  }
  const bool word = value == HuskyValue::kWord || value == HuskyValue::kBasePath;
  if (word && text.find(' ') != npos) return HuskyValueFault::kBlank;
  if (value != HuskyValue::kQuoted && (text.starts_with(' ') || text.ends_with(' '))) {
    return HuskyValueFault::kOuterBlank;
  }
  if ((value == HuskyValue::kName || value == HuskyValue::kWord) && text.starts_with('"')) {
    return HuskyValueFault::kQuoteFirst;
  }
  if (value == HuskyValue::kQuoted && text.find('"') != npos) return HuskyValueFault::kQuote;
  if (value == HuskyValue::kPath || value == HuskyValue::kBasePath) {
    if (text.find_first_of("|<>") != npos) return HuskyValueFault::kPathCharacter;
    if (text.find("/../") != npos || text.find("/./") != npos || text.ends_with("/..") ||
        text.ends_with("/.")) {
      return HuskyValueFault::kParentDirectory;
    }
  }
  return HuskyValueFault::kNone;
}

enum class HuskyAddressFault {
  kNone,
  kNotFidoNet,  // zone below 1 or a negative word (AddressFaultOf)
  kNetZero,
  kPointOfNetHost,  // node 0 with a point
};

constexpr HuskyAddressFault HuskyAddressFaultOf(const NodeAddress& address) {
  if (address.zone < 1 || address.net < 0 || address.node < 0 || address.point < 0) {
    return HuskyAddressFault::kNotFidoNet;
  }
  if (address.net == 0) return HuskyAddressFault::kNetZero;
  if (address.node == 0 && address.point != 0) return HuskyAddressFault::kPointOfNetHost;
  return HuskyAddressFault::kNone;
}

}  // namespace plux
