#include "console/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace plux {

OutputFile::OutputFile(std::unique_ptr<ByteSink> sink, int fd, std::string name, std::string path,
                       bool empty_when_claimed)
    : sink_(std::move(sink)),
      writer_(*sink_),
      fd_(fd),
      name_(std::move(name)),
      path_(std::move(path)),
      empty_when_claimed_(empty_when_claimed) {}

OutputFile::~OutputFile() {
  // Reached without a close only while the run is already ending; nothing
  // that happens now may end it otherwise.
  try {
    CloseQuietly();
  } catch (...) {
  }
}

std::unique_ptr<OutputFile> OutputFile::Open(const Target& target, const DosFileSystem& files,
                                             FileName file_name, CallSite where) {
  Io& io = files.io();
  switch (target.kind) {
    case TargetKind::kStandardOutput: {
      // Checked as a file is, but never emptied: the shell opened it. A
      // reader that goes away ends the run as it would end `cat`.
      auto sink = std::make_unique<FdSink>(io, STDOUT_FILENO, false);
      sink->Name(target.name, "/dev/stdout");
      sink->EndWhenTheReaderGoes();
      return std::unique_ptr<OutputFile>(
          new OutputFile(std::move(sink), STDOUT_FILENO, target.name, "/dev/stdout", false));
    }
    case TargetKind::kNull:
      return std::make_unique<OutputFile>(std::make_unique<NullSink>());
    case TargetKind::kFile:
      break;
    case TargetKind::kScreen:
    case TargetKind::kPrinter:
    case TargetKind::kUnavailableDevice:
      RaiseFatal(ErrorCode::kDeviceUnavailable, where);
  }
  const std::string path = file_name == FileName::kDos ? files.Resolve(target.name, where)
                                                       : files.LinuxPath(target.name);
  // Not O_TRUNC: the name may turn out to be a configuration file (see
  // Claim). A file made now is removed again if it turns out to be one.
  constexpr int kFlags = O_WRONLY | O_CLOEXEC | O_NOCTTY;
  int fd = io.Open(path, kFlags, 0);
  const bool created = fd == -ENOENT;
  if (created) fd = io.Open(path, kFlags | O_CREAT | O_EXCL, 0600);
  if (fd < 0) {
    RaiseFileFatal(OpenErrorCode(-fd), FileDetail{target.name, path, -fd, ""}, where);
  }
  auto sink = std::make_unique<FdSink>(io, fd, true);
  sink->Name(target.name, path);
  auto output =
      std::unique_ptr<OutputFile>(new OutputFile(std::move(sink), fd, target.name, path, true));
  output->created_ = created;
  return output;
}

std::unique_ptr<OutputFile> OutputFile::Printer(Io& io, PrinterQueue queue) {
  return std::make_unique<OutputFile>(OpenPrinter(io, queue));
}

void OutputFile::Claim(const std::vector<InputFile>& inputs, std::string_view what,
                       CallSite where) {
  if (fd_ < 0) return;
  struct stat info;
  if (fstat(fd_, &info) != 0) {
    RaiseFileFatal(WriteErrorCode(errno), FileDetail{name_, path_, errno, ""}, where,
                   FileOperation::kWrite);
  }
  for (const InputFile& input : inputs) {
    if (input.identity == FileIdentity{info.st_dev, info.st_ino}) {
      // Nothing is written: the descriptor is closed without a flush, and a
      // file this run made is gone again.
      closed_ = true;
      sink_->CloseQuietly();
      if (created_) unlink(path_.c_str());
      RaiseFileFatal(ErrorCode::kPathFileAccessError,
                     FileDetail{name_, path_, 0,
                                "is the configuration file " + input.name + "; " +
                                    std::string(what) + " is never written over it"},
                     where);
    }
  }
  if (empty_when_claimed_ && S_ISREG(info.st_mode) && info.st_size != 0 && ftruncate(fd_, 0) != 0) {
    RaiseFileFatal(WriteErrorCode(errno), FileDetail{name_, path_, errno, ""}, where,
                   FileOperation::kWrite);
  }
}

void OutputFile::Close() {
  if (closed_) return;
  closed_ = true;
  writer_.Flush();
  sink_->Close();
}

void OutputFile::CloseQuietly() {
  if (closed_) return;
  closed_ = true;
  sink_->IgnoreErrors();
  try {
    writer_.Flush();
  } catch (const FatalError&) {
    // The run is already ending with an error; this one is not reported.
  }
  sink_->CloseQuietly();
}

}  // namespace plux
