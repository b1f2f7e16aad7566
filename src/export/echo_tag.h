// An echo area's name as an echomail tag, the one rule of the formats that
// list areas by tag: a tag travels as bytes in mail packets, so it is the
// name up to its first NUL, not empty, without a blank, in printable ASCII.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "config/echo_area.h"
#include "config/file_names.h"
#include "config/read_field.h"
#include "export/export_text.h"
#include "export/export_writer.h"
#include "platform/shown_text.h"

namespace plux {

// The area's tag, with `subject` made "area NAME" for its notes; none when
// the name can be no tag, which a note on the area's record then says,
// ending in `consequence` ("left out").
inline std::optional<std::string_view> EchoTag(const EchoArea& area, std::string_view consequence,
                                               ExportWriter& out, std::string& subject) {
  const std::string_view tag = ApplyNulRule(area.name);
  if (tag.empty()) {
    out.Note(kEchoAreaFileName, area.record, "area has an empty name; " + std::string(consequence));
    return std::nullopt;
  }
  subject = "area ";
  AppendShownAsPcText(tag, subject);
  if (!IsPrintableAscii(tag) || tag.find(' ') != std::string_view::npos) {
    out.Note(kEchoAreaFileName, area.record,
             subject +
                 ": its name has a blank or a character outside printable ASCII, which an "
                 "echomail tag cannot carry; " +
                 std::string(consequence));
    return std::nullopt;
  }
  return tag;
}

}  // namespace plux
