// What the reader of each export format takes, one row a format: the longest
// line it reads whole, the fields it keeps only in part, the tags it reserves,
// its quoting and what it cannot carry. The export writer enforces a row on
// every line it writes, the check judges values by the same rows, and the
// manual's table of limits is written from them. Each number was found by
// trying the reader (binkd 1.1a, CrashMail II 1.7, Husky's tparser 1.9).
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "platform/ascii.h"
#include "rules/password_fault.h"

namespace plux {

// How a format writes a value between double quotes.
enum class Quoting {
  kNone,              // no quoting: values are single words
  kBackslash,         // \" and \\ (CrashMail II)
  kBackslashPercent,  // \" and \\, and %% for % (binkd expands %NAME% in every word)
};

// A field the reader keeps only the first `bytes` bytes of.
struct FieldLimit {
  std::string_view field;  // as the manual names it ("sysop")
  size_t bytes;
};

// A tag the reader gives a meaning of its own: equal to `tag`, or beginning
// with it when `prefix` (letter case ignored).
struct ReservedTag {
  std::string_view tag;
  bool prefix;
  std::string_view meaning;  // what the reader takes it for
};

inline constexpr size_t kNoLineLimit = 0;

struct ReaderLimits {
  std::string_view reader;   // the program, for notes and the manual ("binkd")
  std::string_view comment;  // what begins a comment line
  size_t line_bytes;         // the longest line read whole, its LF not counted
  Quoting quoting;
  PasswordLimits password;  // of a node's session or packet password
  std::span<const FieldLimit> fields;
  std::span<const ReservedTag> reserved_tags;
  std::string_view cannot_carry;  // for the manual
};

namespace binkd_limits {
inline constexpr FieldLimit kSysop{"sysop", 119};
inline constexpr FieldLimit kSysname{"sysname", 119};
inline constexpr FieldLimit kLocation{"location", 119};
inline constexpr FieldLimit kFields[] = {kSysop, kSysname, kLocation};
}  // namespace binkd_limits

// binkd reads a line in pieces of 1024 bytes, each piece a line of its own;
// "%NAME%" in any word, quoted or not, is the environment variable NAME.
inline constexpr ReaderLimits kBinkdLimits{
    "binkd",
    "#",
    1024,
    Quoting::kBackslashPercent,
    PasswordLimits{0, ",", true},
    binkd_limits::kFields,
    {},
    "a control character; a password with a comma or a \"-\" first",
};

namespace crashmail_limits {
inline constexpr FieldLimit kSysop{"SYSOP, in the messages CrashMail writes", 36};
inline constexpr FieldLimit kAreaPath{"the path of an AREA or NETMAIL, AREALIST's file", 79};
inline constexpr FieldLimit kPath{"INBOUND, OUTBOUND, LOGFILE", 99};
inline constexpr FieldLimit kDescription{"DESCRIPTION", 99};
inline constexpr FieldLimit kPacketPassword{"a NODE's packet password", 8};
inline constexpr FieldLimit kFields[] = {kSysop, kAreaPath, kPath, kDescription, kPacketPassword};
inline constexpr ReservedTag kReserved[] = {
    {"BAD", false, "its area for bad mail"},
    {"DEFAULT_", true, "a template for new areas"},
    {"DEFAULT", false, "a template for new areas"},
    {"NETMAIL", false, "the netmail area the export writes"},
};
}  // namespace crashmail_limits

// CrashMail II reads a line in pieces of 3999 bytes, each piece a line of its
// own.
inline constexpr ReaderLimits kCrashMailLimits{
    "CrashMail II",
    ";",
    3999,
    Quoting::kBackslash,
    PasswordLimits{8, {}, false},
    crashmail_limits::kFields,
    crashmail_limits::kReserved,
    "a control character",
};

// AREAS.BBS has no one reader; each takes a line of blank-separated words
// with ";" beginning a comment, and the first line that is no comment is
// "origin ! sysop".
inline constexpr ReaderLimits kAreasBbsLimits{
    "AREAS.BBS",
    ";",
    kNoLineLimit,
    Quoting::kNone,
    PasswordLimits{},
    {},
    {},
    "a blank or a byte outside printable ASCII in a tag; a \";\" first in the origin",
};

namespace fidoconfig_limits {
inline constexpr FieldLimit kPacketPassword{"PktPwd", 8};
inline constexpr FieldLimit kPath{"a path, as Linux takes one", 4095};
inline constexpr FieldLimit kFields[] = {kPacketPassword, kPath};
}  // namespace fidoconfig_limits

// Husky's parser reads a line of any length (tparser 1.9 took 5,000 bytes)
// and quotes only a description, without escapes; what it reads as
// something else is HuskyValueFaultOf (husky_value_fault.h). The names of
// the netmail, bad-mail and dupe areas are the export's to choose, so it
// reserves no tag.
inline constexpr ReaderLimits kFidoconfigLimits{
    "Husky's parser",
    "#",
    kNoLineLimit,
    Quoting::kNone,
    PasswordLimits{},
    fidoconfig_limits::kFields,
    {},
    "a control character; a backtick, a [NAME], a \"#\" between blanks, a \"\\\" after a "
    "blank at a line's end, blanks around a value; a quote in a description, a quote first in a "
    "name; | < > or /../ in a path, a blank in a message base's path; net 0, a point of a net "
    "host",
};

// Every format's row, for what is judged against all of them (the check).
inline constexpr const ReaderLimits* kAllReaders[] = {&kBinkdLimits, &kCrashMailLimits,
                                                      &kAreasBbsLimits, &kFidoconfigLimits};

// The tag `tag` reserves in `limits`, or none.
constexpr const ReservedTag* ReservedTagOf(const ReaderLimits& limits, std::string_view tag) {
  for (const ReservedTag& reserved : limits.reserved_tags) {
    if (tag.size() < reserved.tag.size() || (!reserved.prefix && tag.size() != reserved.tag.size()))
      continue;
    if (EqualIgnoringAsciiCase(tag.substr(0, reserved.tag.size()), reserved.tag)) return &reserved;
  }
  return nullptr;
}

// Whether `value` fits `field`.
constexpr bool Fits(const FieldLimit& field, std::string_view value) {
  return value.size() <= field.bytes;
}

}  // namespace plux
