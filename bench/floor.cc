// The floor under a plux run: the system calls plux makes for it, and no
// formatting. Each input file is looked up, opened as plux opens a
// configuration file, read through a window of 64 KiB with pread and closed,
// in the order given (a file named twice is read twice, as an export's passes
// read links.dat); then OUT is opened as plux opens its output file (created,
// or emptied when it has bytes), BYTES bytes are written to it in blocks of
// 512 KiB, as plux's buffer hands them on, and it is closed. What is written
// is whatever the buffer holds, never formatted: the time the kernel takes
// for it is all that is measured.
//
//   plux_floor OUT BYTES FILE...
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

constexpr size_t kWindow = 64 * 1024;  // a configuration file's read window
constexpr size_t kBlock = 512 * 1024;  // the output buffer's block

[[noreturn]] void Fail(const char* what, const char* name) {
  std::fprintf(stderr, "plux_floor: %s %s: %s\n", what, name, std::strerror(errno));
  std::exit(1);
}

void ReadWhole(const char* name, char* window) {
  struct stat info {};
  if (lstat(name, &info) != 0) Fail("cannot look up", name);
  const int fd = open(name, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) Fail("cannot open", name);
  if (fstat(fd, &info) != 0) Fail("cannot look at", name);
  for (off_t offset = 0; offset < info.st_size;) {
    const ssize_t got = pread(fd, window, kWindow, offset);
    if (got < 0) Fail("cannot read", name);
    if (got == 0) break;
    offset += got;
  }
  if (close(fd) != 0) Fail("cannot close", name);
}

void WriteBytes(const char* name, unsigned long long bytes, char* block) {
  constexpr int kFlags = O_WRONLY | O_CLOEXEC | O_NOCTTY;
  int fd = open(name, kFlags);
  if (fd < 0 && errno == ENOENT) fd = open(name, kFlags | O_CREAT | O_EXCL, 0600);
  if (fd < 0) Fail("cannot open", name);
  struct stat info {};
  if (fstat(fd, &info) != 0) Fail("cannot look at", name);
  if (S_ISREG(info.st_mode) && info.st_size != 0 && ftruncate(fd, 0) != 0) {
    Fail("cannot empty", name);
  }
  while (bytes > 0) {
    const size_t size = bytes < kBlock ? static_cast<size_t>(bytes) : kBlock;
    for (size_t done = 0; done < size;) {
      const ssize_t put = write(fd, block + done, size - done);
      if (put < 0) Fail("cannot write", name);
      done += static_cast<size_t>(put);
    }
    bytes -= size;
  }
  if (close(fd) != 0) Fail("cannot close", name);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs("usage: plux_floor OUT BYTES FILE...\n", stderr);
    return 2;
  }
  char* end = nullptr;
  const unsigned long long bytes = std::strtoull(argv[2], &end, 10);
  if (end == argv[2] || *end != '\0') {
    std::fputs("plux_floor: BYTES is a number\n", stderr);
    return 2;
  }
  // Both buffers as plux has them: allocated, not in the program's image.
  const std::unique_ptr<char[]> window(new char[kWindow]());
  const std::unique_ptr<char[]> block(new char[kBlock]());
  for (int i = 3; i < argc; ++i) ReadWhole(argv[i], window.get());
  WriteBytes(argv[1], bytes, block.get());
  return 0;
}
