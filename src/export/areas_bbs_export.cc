#include "export/areas_bbs_export.h"

#include <string_view>

#include "config/file_names.h"
#include "config/read_field.h"
#include "export/echo_tag.h"
#include "export/export_text.h"
#include "platform/ascii.h"
#include "platform/decimal.h"
#include "platform/shown_text.h"
#include "rules/address_fault.h"

namespace plux {
namespace {

constexpr LeftOutNode kLeftOut{
    " is listed more than once; written once",
    " is no FidoNet address (zone from 1, no negative word); left out",
    " has no record in links.dat; left out",
    " is an address of this system; left out",
};

std::string_view TrimBlanks(std::string_view text) {
  while (text.starts_with(' ')) text.remove_prefix(1);
  while (text.ends_with(' ')) text.remove_suffix(1);
  return text;
}

}  // namespace

void AreasBbsExport::IndexLink(const Link& link) {
  if (IsWritableAddress(link.address)) links_.Insert(AddressKey(link.address), link.record);
}

// The first line that is no comment is "origin ! sysop": it never begins with
// the comment marker (readers would take the first area's line for it), and
// no blank ends or begins it.
void AreasBbsExport::OnSystem(const SystemRecord& system) {
  if (system.main_address() != NodeAddress{}) own_.push_back(system.main_address());
  for (const NodeAddress& aka : system.akas()) {
    if (aka != NodeAddress{}) own_.push_back(aka);
  }
  out_.Header("An AREAS.BBS area list.", source_);
  std::string_view origin = system.Text(system_record::kOriginLine);
  const std::string_view sysop = system.Text(system_record::kSysopName);
  note_ = "origin line \"";
  AppendShownAsPcText(origin, note_);
  if (HasControl(origin)) {
    out_.Note(kSystemFileName, 1, note_ + "\" has a control character; the first line has none");
    origin = {};
  } else if (const size_t mark = origin.find('!'); mark != std::string_view::npos) {
    out_.Note(kSystemFileName, 1,
              note_ +
                  "\" has a \"!\", which ends the origin here; the first line has the "
                  "text before it");
    origin = origin.substr(0, mark);
  }
  origin = TrimBlanks(origin);
  if (origin.starts_with(out_.limits().comment)) {
    out_.Note(kSystemFileName, 1,
              note_ +
                  "\" begins with \";\", which would make the first line a comment; the "
                  "first line has none");
    origin = {};
  }
  std::string_view shown_sysop = sysop;
  if (HasControl(sysop)) {
    note_ = "sysop name \"";
    AppendShownAsPcText(sysop, note_);
    out_.Note(kSystemFileName, 1, note_ + "\" has a control character; the first line has none");
    shown_sysop = {};
  }
  line_.clear();
  AppendShownAsPcText(origin, line_);
  line_ += " ! ";
  AppendShownAsPcText(shown_sysop, line_);
  out_.Line(TrimBlanks(line_));
}

void AreasBbsExport::OnArea(const EchoArea& area) {
  const std::optional<std::string_view> found = EchoTag(area, "left out", out_, note_);
  if (!found) return;
  const std::string_view tag = *found;
  const uint64_t record = area.record;
  const size_t subject = note_.size();
  const auto note = [&](std::string_view text) {
    note_.resize(subject);
    note_ += text;
    out_.Note(kEchoAreaFileName, record, note_);
  };
  if (const uint64_t earlier = tags_.FirstWithName(tag, record, *echo_records_)) {
    std::string text = ": same name as record ";
    AppendDecimal(earlier, text);
    note(text + " (letter case ignored); left out");
    return;
  }
  const std::span<const NodeAddress> nodes = area_nodes_.Listed(
      area, links_, own_, std::string_view(note_).substr(0, subject), kLeftOut, out_);
  if (const std::string_view origin = ApplyNulRule(area.origin_line); !origin.empty()) {
    std::string text = ": origin line \"";
    AppendShownAsPcText(origin, text);
    note(text + "\" has no place in AREAS.BBS");
  }
  out_.Put('#');
  out_.Put(tag);
  out_.Put(' ');
  out_.Put(tag);
  for (const NodeAddress& node : nodes) {
    out_.Put(' ');
    out_.PutAddress(node);
  }
  out_.EndLine(kEchoAreaFileName, record);
}

}  // namespace plux
