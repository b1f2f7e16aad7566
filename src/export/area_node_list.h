// An echo area's node list as an export writes it: the set slots that are
// FidoNet addresses with a record in links.dat that are none of the system's
// own, each once, in slot order. Every other set slot (an address given
// before in the area, one no FidoNet program reads, one without a link
// record, one of ours) is a note on the area's record instead; an unset slot
// is no entry and passes silently.
#pragma once

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

#include "config/address_index.h"
#include "config/echo_area.h"
#include "config/file_names.h"
#include "config/node_address.h"
#include "export/export_text.h"
#include "export/export_writer.h"

namespace plux {

// How a format says what became of a node left out of the list.
struct LeftOutNode {
  std::string_view repeated;    // " is listed more than once; ..."
  std::string_view unwritable;  // " is no FidoNet address ...; ..."
  std::string_view unlinked;    // " has no record in links.dat; ..."
  std::string_view own;         // " is an address of this system; ..."
};

class AreaNodeList {
 public:
  // The listed nodes of `area`, valid until the next call; `links` is an
  // AddressIndex of the links, `own` the system's addresses that are to be
  // left out, `subject` opens each note ("area TAG").
  template <typename Links>
  std::span<const NodeAddress> Listed(const EchoArea& area, const Links& links,
                                      std::span<const NodeAddress> own, std::string_view subject,
                                      const LeftOutNode& words, ExportWriter& out) {
    size_t count = 0;
    seen_.BeginArea();
    for (const NodeAddress& node : area.nodes()) {
      if (node == NodeAddress{}) continue;  // an empty slot
      const uint64_t key = AddressKey(node);
      std::string_view left_out;
      if (seen_.Add(key) != AreaAddresses::Seen::kOnce) {
        left_out = words.repeated;
      } else if (!IsWritableAddress(node)) {
        left_out = words.unwritable;
      } else if (links.Find(key) == nullptr) {
        left_out = words.unlinked;
      } else if (std::find(own.begin(), own.end(), node) != own.end()) {
        left_out = words.own;
      } else {
        listed_[count++] = node;
        continue;
      }
      out.BeginNote(kEchoAreaFileName, area.record);
      out.Put(subject);
      out.Put(": node ");
      out.PutAddress(node);
      out.Put(left_out);
      out.EndLine();
    }
    return {listed_.data(), count};
  }

 private:
  AreaAddresses seen_;
  std::array<NodeAddress, echo_record::kSlotCount> listed_;
};

}  // namespace plux
