#include "report/address_list.h"

#include "console/stream_output.h"

namespace plux {
namespace {

constexpr size_t kWrapThreshold = 45;  // more than this starts a new line
constexpr int kValueColumn = 23;

// The list itself, for either writer below: which entries are shown and
// where the lines wrap.
template <typename Writer>
void WriteEntries(Writer& writer, std::span<const NodeAddress> entries) {
  size_t width = 0;
  for (const NodeAddress& entry : entries) {
    // Only the all-zero address formats as "0:0/0.0", the unset marker.
    if (entry == NodeAddress{}) continue;
    const size_t length = writer.Format(entry);
    width += length;
    if (width > kWrapThreshold) {
      // The address that opens a continuation line does not count towards it.
      writer.Wrap(entry);
      width = 0;
    }
    writer.Put(length);
  }
}

// Any output: each address and each blank is a write of its own.
class ItemWriter {
 public:
  explicit ItemWriter(ReportTarget& report) : report_(report) {}

  size_t Format(const NodeAddress& entry) { return FormatAddressTo(entry, text_); }
  void Wrap(const NodeAddress&) { report_.TabTo(kValueColumn); }
  void Put(size_t length) {
    report_.Write(std::string_view(text_, length));
    report_.Write(" ");
  }

 private:
  ReportTarget& report_;
  char text_[kAddressBufferSize] = {};
};

// A byte stream, where the same bytes can be made faster: each address is
// formatted straight into the stream's buffer (a copy of it read back at once
// would stall on the stores just made), and the column is counted here, so a
// wrap does not have to look back along the line.
class StreamWriter {
 public:
  explicit StreamWriter(StreamOutput& stream) : stream_(stream), column_(stream.column()) {}

  size_t Format(const NodeAddress& entry) {
    text_ = stream_.Reserve(kAddressBufferSize + 1);
    return FormatAddressTo(entry, text_);
  }
  void Wrap(const NodeAddress& entry) {
    // The new line goes where the address was made, so it is made again
    // after it (cheaper than reading it back to move it).
    stream_.TabTo(kValueColumn, column_);
    column_ = kValueColumn - 1;
    Format(entry);
  }
  void Put(size_t length) {
    text_[length] = ' ';
    stream_.Commit(length + 1);
    column_ += static_cast<int>(length) + 1;  // addresses hold no control bytes
  }

 private:
  StreamOutput& stream_;
  int column_;
  char* text_ = nullptr;  // the address being written, in the stream's buffer
};

}  // namespace

void AddressList(ReportTarget& report, std::string_view label,
                 std::span<const NodeAddress> entries) {
  report.Write(label);
  if (StreamOutput* stream = report.stream()) {
    StreamWriter writer(*stream);
    WriteEntries(writer, entries);
  } else {
    ItemWriter writer(report);
    WriteEntries(writer, entries);
  }
  report.EndLine();
}

}  // namespace plux
