// The printer is the system's print spooler: the report is streamed to the
// standard input of `lp`, found on PATH and started without a shell, so the
// spooler's own settings (PRINTER, LPDEST) choose the queue.
#pragma once

#include <memory>
#include <string_view>

#include "platform/fd_sink.h"
#include "platform/posix_io.h"

namespace plux {

// Starts `lp`. "Device unavailable" when there is none on PATH; a failing or
// vanishing `lp` gives "Device I/O error" on a write or at Close.
std::unique_ptr<ByteSink> OpenPrinter(Io& io);

}  // namespace plux
