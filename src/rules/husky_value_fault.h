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

#include <array>
#include <string_view>

#include "config/node_address.h"
#include "rules/address_fault.h"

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

namespace husky_value {
// The bytes the rules below look at but the blank: controls and ` [ ] # " | < > \ /.
inline constexpr auto kNoted = [] {
  std::array<bool, 256> noted{};
  for (int code = 0; code < 0x20; ++code) noted[code] = true;
  for (const char c : std::string_view("`[]#\"|<>\\/\x7f")) {
    noted[static_cast<unsigned char>(c)] = true;
  }
  return noted;
}();
}  // namespace husky_value

constexpr HuskyValueFault HuskyValueFaultOf(std::string_view text, HuskyValue value) {
  // Most values have none of the bytes the rules look at.
  bool any = false;
  bool has_blank = false;
  for (const char byte : text) {  // no branch a byte
    any |= husky_value::kNoted[static_cast<unsigned char>(byte)];
    has_blank |= byte == ' ';
  }
  const bool word = value == HuskyValue::kWord || value == HuskyValue::kBasePath;
  if (!any) {
    if (word && has_blank) return HuskyValueFault::kBlank;
    if (value != HuskyValue::kQuoted && has_blank &&
        (text.starts_with(' ') || text.ends_with(' '))) {
      return HuskyValueFault::kOuterBlank;
    }
    return HuskyValueFault::kNone;
  }
  // One pass for what the rules below ask of the bytes.
  bool control = false, command = false, variable = false, comment = false;
  bool blank = false, quote = false, path_character = false, open = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto code = static_cast<unsigned char>(text[i]);
    switch (code) {
      case '`':
        command = true;
        break;
      case '[':
        open = true;
        break;
      case ']':
        variable = variable || open;
        break;
      case '#':
        comment = comment ||
                  ((i == 0 || text[i - 1] == ' ') && (i + 1 == text.size() || text[i + 1] == ' '));
        break;
      case ' ':
        blank = true;
        break;
      case '"':
        quote = true;
        break;
      case '|':
      case '<':
      case '>':
        path_character = true;
        break;
      default:
        control = control || code < 0x20 || code == 0x7f;
        break;
    }
  }
  if (control) return HuskyValueFault::kControl;
  if (command) return HuskyValueFault::kCommand;
  if (variable) return HuskyValueFault::kVariable;
  if (comment) return HuskyValueFault::kComment;
  if (text.ends_with('\\') && (text.size() == 1 || text[text.size() - 2] == ' ')) {
    return HuskyValueFault::kJoinsLine;
  }
  if (word && blank) return HuskyValueFault::kBlank;
  if (value != HuskyValue::kQuoted && blank && (text.starts_with(' ') || text.ends_with(' '))) {
    return HuskyValueFault::kOuterBlank;
  }
  if ((value == HuskyValue::kName || value == HuskyValue::kWord) && text.starts_with('"')) {
    return HuskyValueFault::kQuoteFirst;
  }
  if (value == HuskyValue::kQuoted && quote) return HuskyValueFault::kQuote;
  if (value == HuskyValue::kPath || value == HuskyValue::kBasePath) {
    if (path_character) return HuskyValueFault::kPathCharacter;
    constexpr auto npos = std::string_view::npos;
    if (text.find("/../") != npos || text.find("/./") != npos || text.ends_with("/..") ||
        text.ends_with("/.")) {
      return HuskyValueFault::kParentDirectory;
    }
  }
  return HuskyValueFault::kNone;
}

// Why Husky's programs would read a value as something else, in words for a
// note or a finding.
constexpr std::string_view HuskyValueFaultText(HuskyValueFault fault) {
  switch (fault) {
    case HuskyValueFault::kNone:
      return {};
    case HuskyValueFault::kControl:
      return "a control character";
    case HuskyValueFault::kCommand:
      return "a backtick, which Husky's programs run as a command";
    case HuskyValueFault::kVariable:
      return "a [NAME], which Husky's programs replace by an environment variable";
    case HuskyValueFault::kComment:
      return "a \"#\" between blanks, which begins a comment";
    case HuskyValueFault::kJoinsLine:
      return "a \"\\\" after a blank at its end, which joins the next line to it";
    case HuskyValueFault::kOuterBlank:
      return "a blank at its start or end, which Husky strips";
    case HuskyValueFault::kQuoteFirst:
      return "a quote first, which Husky drops";
    case HuskyValueFault::kQuote:
      return "a quote, which Husky refuses";
    case HuskyValueFault::kPathCharacter:
      return "a | < or >, which Husky refuses in a path";
    case HuskyValueFault::kParentDirectory:
      return "a \"/../\" or \"/./\", which Husky refuses in a path";
    case HuskyValueFault::kBlank:
      return "a blank, which ends the word Husky reads";
  }
  return {};
}

// Whether `earlier` and `later`, two values on one line in that order (an
// area's tag and its description), hold a "[" and a later "]" between them,
// which the parser replaces as it does within one value.
constexpr bool HuskyVariableAcross(std::string_view earlier, std::string_view later) {
  return earlier.find('[') != std::string_view::npos && later.find(']') != std::string_view::npos;
}

enum class HuskyAddressFault {
  kNone,
  kNotFidoNet,  // zone below 1 or a negative word (AddressFaultOf)
  kNetZero,
  kPointOfNetHost,  // node 0 with a point
};

constexpr HuskyAddressFault HuskyAddressFaultOf(const NodeAddress& address) {
  if (!IsWritableAddress(address)) return HuskyAddressFault::kNotFidoNet;
  if (address.net == 0) return HuskyAddressFault::kNetZero;
  if (address.node == 0 && address.point != 0) return HuskyAddressFault::kPointOfNetHost;
  return HuskyAddressFault::kNone;
}

// What is said of such an address, after it: the check's and the exports'
// one text.
constexpr std::string_view HuskyAddressFaultText(HuskyAddressFault fault) {
  switch (fault) {
    case HuskyAddressFault::kNone:
      return {};
    case HuskyAddressFault::kNotFidoNet:
      return " is no FidoNet address (zone from 1, no negative word)";
    case HuskyAddressFault::kNetZero:
      return " is in net 0, which Husky's parser refuses";
    case HuskyAddressFault::kPointOfNetHost:
      return " is a point of a net host (node 0), which Husky's parser refuses";
  }
  return {};
}

}  // namespace plux
