// The system's own addresses as an export writes them: the main address
// first, then the AKAs that are set, each address once. What cannot be
// written (an unset main address, an address with a zone below 1 or a
// negative word, an address given twice) becomes a note on corvane.dat.
#pragma once

#include <vector>

#include "config/node_address.h"
#include "config/system_record.h"
#include "export/export_writer.h"

namespace plux {

// The addresses to write, in order; the notes go to `out`.
std::vector<NodeAddress> OwnAddresses(const SystemRecord& system, ExportWriter& out);

// Whether `address` is one of `own`.
bool IsOwn(const std::vector<NodeAddress>& own, const NodeAddress& address);

}  // namespace plux
