/*
 * Gathers the main address and then the AKAs through one lambda, which either keeps an address or
 * notes why not; as the main address goes in first, an AKA equal to it is the one noted as
 * repeated.
 */
#include "export/own_addresses.h"

#include <string>

#include "config/file_names.h"
#include "export/export_text.h"

namespace plux {

std::vector<NodeAddress> OwnAddresses(const SystemRecord& system, ExportWriter& out) {
  std::vector<NodeAddress> own;
  std::string note;
  // `label` names the entry ("main address", "AKA 3") in the notes.
  const auto add = [&](const std::string& label, const NodeAddress& address) {
    note = label + " ";
    AppendAddress(address, note);
    // Tested before the duplicate check: an unwritable address never enters the list, so each
    // repeat of it gets this same note.
    if (!IsWritableAddress(address)) {
      note += " is no FidoNet address (zone from 1, no negative word); left out";
      out.Note(kSystemFileName, 1, note);
    } else if (IsOwn(own, address)) {
      note += " is given before; written once";
      out.Note(kSystemFileName, 1, note);
    } else {
      own.push_back(address);
    }
  };
  if (system.main_address() == NodeAddress{}) {
    out.Note(kSystemFileName, 1, "main address is unset (0:0/0.0); left out");
  } else {
    add("main address", system.main_address());
  }
  const auto& akas = system.akas();
  for (size_t k = 0; k < akas.size(); ++k) {
    if (akas[k] == NodeAddress{}) continue;  // an unset slot
    // The number counts unset slots too: with the second slot unset, the third is still AKA 3.
    add("AKA " + std::to_string(k + 1), akas[k]);
  }
  return own;
}

bool IsOwn(const std::vector<NodeAddress>& own, const NodeAddress& address) {
  for (const NodeAddress& known : own) {
    if (known == address) return true;
  }
  return false;
}

}  // namespace plux
