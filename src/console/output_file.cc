#include "console/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace plux {

OutputFile::OutputFile(std::unique_ptr<ByteSink> sink, Io& io, int fd, std::string name,
                       std::string path, bool empty_when_claimed)
    : sink_(std::move(sink)),
      io_(io),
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
                                             FileName file_name, Writing writing, CallSite where) {
  Io& io = files.io();
  switch (target.kind) {
    case TargetKind::kStandardOutput: {
      // Checked as a file is, but never emptied: the shell opened it. A
      // reader that goes away ends the run as it would end `cat`.
      auto sink = std::make_unique<FdSink>(io, STDOUT_FILENO, false);
      sink->Name(target.name, "/dev/stdout");
      sink->EndWhenTheReaderGoes();
      return std::unique_ptr<OutputFile>(
          new OutputFile(std::move(sink), io, STDOUT_FILENO, target.name, "/dev/stdout", false));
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
  // Claim). A file made now is removed again if it turns out to be one; to
  // be written whole, it is made too, so that the walk finds it there when
  // its name is a configuration file's, and it is replaced like any other.
  constexpr int kFlags = O_WRONLY | O_CLOEXEC | O_NOCTTY;
  int fd = io.Open(path, kFlags, 0);
  const bool created = fd == -ENOENT;
  if (created) fd = io.Open(path, kFlags | O_CREAT | O_EXCL, 0600);
  if (fd < 0) RaiseFileFatal(OpenErrorCode(-fd), FileDetail{target.name, path, -fd, ""}, where);
  // From here a failure closes the descriptor and removes a file made now.
  const auto fail = [&](int error) {
    io.Close(fd);
    if (created) io.Unlink(path);
    RaiseFileFatal(OpenErrorCode(error), FileDetail{target.name, path, error, ""}, where);
  };
  std::unique_ptr<FileReplacement> replacement;
  if (writing == Writing::kWhole) {
    struct stat existing;
    if (const int result = io.Fstat(fd, existing); result != 0) fail(-result);
    replacement = std::make_unique<FileReplacement>(io);
    const int made = replacement->Create(path, existing);
    if (made == FileReplacement::kInPlace) {
      replacement.reset();
    } else if (made < 0) {
      fail(-made);
    } else {
      // Nothing was written to it; its close fails only as the disk does.
      const int closed = io.Close(fd);
      fd = made;
      if (closed != 0) fail(-closed);
    }
  }
  auto sink = std::make_unique<FdSink>(io, fd, true);
  sink->Name(target.name, path);
  auto output = std::unique_ptr<OutputFile>(
      new OutputFile(std::move(sink), io, fd, target.name, path, !replacement));
  output->created_ = created;
  output->replacement_ = std::move(replacement);
  return output;
}

std::unique_ptr<OutputFile> OutputFile::Printer(Io& io, PrinterQueue queue) {
  return std::make_unique<OutputFile>(OpenPrinter(io, queue));
}

void OutputFile::Claim(const std::vector<InputFile>& inputs, std::string_view what,
                       CallSite where) {
  if (fd_ < 0) return;
  what_ = what;
  // The file written to, or the one a file written whole is to replace.
  FileIdentity identity{};
  bool to_empty = false;
  const auto fail = [&](int error) {
    RaiseFileFatal(WriteErrorCode(error), FileDetail{name_, path_, error, ""}, where,
                   FileOperation::kWrite);
  };
  if (replacement_) {
    identity = replacement_->original();
  } else {
    struct stat info;
    if (const int result = io_.Fstat(fd_, info); result != 0) fail(-result);
    identity = FileIdentity{info.st_dev, info.st_ino};
    to_empty = empty_when_claimed_ && S_ISREG(info.st_mode) && info.st_size != 0;
  }
  for (const InputFile& input : inputs) {
    if (input.identity == identity) {
      // Nothing is written: the descriptor is closed without a flush, and a
      // file this run made is gone again.
      closed_ = true;
      sink_->CloseQuietly();
      if (replacement_) replacement_->Discard();
      if (created_) io_.Unlink(path_);
      created_ = false;
      RaiseFileFatal(ErrorCode::kPathFileAccessError,
                     FileDetail{name_, path_, 0,
                                "is the configuration file " + input.name + "; " +
                                    std::string(what) + " is never written over it"},
                     where);
    }
  }
  if (to_empty) {
    if (const int result = io_.Ftruncate(fd_, 0); result != 0) fail(-result);
  }
}

void OutputFile::Close() {
  if (closed_) return;
  closed_ = true;
  try {
    writer_.Flush();
    sink_->Close();
  } catch (...) {
    // A write, the close or a stop signal: what was written goes with the
    // temporary file.
    Abandon();
    throw;
  }
  if (!replacement_) return;
  const int result = replacement_->Commit();
  if (result == 0) {
    replacement_.reset();
    created_ = false;
    return;
  }
  Abandon();
  if (result == -EEXIST) {
    RaiseFileFatal(
        ErrorCode::kPathFileAccessError,
        FileDetail{name_, path_, 0,
                   "is another file than when the run began; " + what_ + " is not written over it"},
        CallSite::Here(), FileOperation::kClose);
  } else {
    RaiseFileFatal(OpenErrorCode(-result), FileDetail{name_, path_, -result, ""}, CallSite::Here(),
                   FileOperation::kClose);
  }
}

void OutputFile::CloseQuietly() {
  if (!closed_) {
    closed_ = true;
    sink_->IgnoreErrors();
    // A file written whole is left as it was: its temporary file gets
    // nothing more.
    if (!replacement_) {
      try {
        writer_.Flush();
      } catch (const FatalError&) {
        // The run is already ending with an error; this one is not reported.
      }
    }
    sink_->CloseQuietly();
  }
  Abandon();
}

void OutputFile::Abandon() {
  if (!replacement_) return;
  replacement_->Discard();
  // A file made for the run goes too: there was none before it.
  if (created_) io_.Unlink(path_);
  created_ = false;
}

}  // namespace plux
