// The printer is the system's print spooler: the report is streamed to the
// standard input of `lp`, found on PATH and started without a shell, so the
// spooler's own settings (PRINTER, LPDEST) choose the queue.
#pragma once

#include <memory>
#include <string_view>

#include "platform/fd_sink.h"
#include "platform/posix_io.h"

namespace plux {

// What the spooler is told of the job: UTF-8 text for the queue's filters to
// render, to be printed in code page 437 where the driver asks for a
// character set (lp -o PrinterEncoding=CP437), or bytes to pass to the
// printer untouched (lp -o raw).
enum class PrinterQueue { kText, kRaw };

// Starts `lp` with the options of the job's kind. "Device unavailable" when there is
// none on PATH, with advice to install it; a failing or vanishing `lp` gives
// "Device I/O error" on a write or at Close.
std::unique_ptr<ByteSink> OpenPrinter(Io& io, PrinterQueue queue);

}  // namespace plux
