// A labelled, wrapped list of node addresses (the AKAs, an echo area's nodes).
// Unset entries ("0:0/0.0") are left out; every address is followed by one
// blank; a new line, indented to column 23, starts when the addresses written
// since the last line start add up to more than 45 characters.
#pragma once

#include <span>
#include <string_view>

#include "config/node_address.h"
#include "console/report_target.h"

namespace plux {

// Writes `label` and the entries as one or more complete lines, each address
// formatted once, where the report channel takes it.
void AddressList(ReportTarget& report, std::string_view label,
                 std::span<const NodeAddress> entries);

}  // namespace plux
