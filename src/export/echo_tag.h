// An echo area's name as an echomail tag, the one rule of the formats that
// list areas by tag: the name up to its first NUL, judged by EchoTagFaultOf,
// and not one the format's reader reserves for a meaning of its own.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "config/echo_area.h"
#include "config/file_names.h"
#include "config/read_field.h"
#include "export/export_writer.h"
#include "platform/shown_text.h"
#include "rules/echo_tag_fault.h"
#include "rules/reader_limits.h"

namespace plux {

// The area's tag, with `subject` made "area NAME" for its notes; none when
// the name can be no tag, which a note on the area's record then says,
// ending in `consequence` ("left out").
inline std::optional<std::string_view> EchoTag(const EchoArea& area, std::string_view consequence,
                                               ExportWriter& out, std::string& subject) {
  const std::string_view tag = ApplyNulRule(area.name);
  const EchoTagFault fault = EchoTagFaultOf(tag);
  if (fault == EchoTagFault::kEmpty) {
    out.Note(kEchoAreaFileName, area.record, "area has an empty name; " + std::string(consequence));
    return std::nullopt;
  }
  subject = "area ";
  AppendShownAsPcText(tag, subject);
  std::string text;
  if (fault != EchoTagFault::kNone) {
    text =
        ": its name has a blank or a character outside printable ASCII, which an echomail tag "
        "cannot carry; ";
  } else if (const ReservedTag* reserved = ReservedTagOf(out.limits(), tag)) {
    text = ": ";
    text += out.limits().reader;
    text += " takes a tag ";
    text += reserved->tag;
    text += reserved->prefix ? "... for " : " for ";
    text += reserved->meaning;
    text += "; ";
  } else {
    return tag;
  }
  out.Note(kEchoAreaFileName, area.record, subject + text + std::string(consequence));
  return std::nullopt;
}

}  // namespace plux
