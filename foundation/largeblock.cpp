#include "foundation/largeblock.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

namespace liskavor {

namespace {

std::size_t basePageBytes() {
  const long page = ::sysconf(_SC_PAGESIZE);
  return page > 0 ? static_cast<std::size_t>(page) : 4096;
}

std::size_t roundUp(std::size_t n, std::size_t unit) { return (n + unit - 1) / unit * unit; }

bool wantsHugePages(std::size_t bytes) { return bytes >= kLargeBlockMinimum; }

// The length mapped for a request of BYTES. A last huge page of which a
// quarter or more is used is taken whole, so that it too can be one huge
// page; a smaller tail stays in base pages, which costs less than clearing
// a mostly unused huge page.
std::size_t mappedLength(std::size_t bytes) {
  std::size_t length = roundUp(bytes == 0 ? 1 : bytes, basePageBytes());
  if (wantsHugePages(bytes) && length % kHugePageBytes >= kHugePageBytes / 4)
    length = roundUp(length, kHugePageBytes);
  return length;
}

// Whether the kernel maps advised memory in huge pages for this process. An
// advice can be accepted and still have no effect (huge pages switched off
// for the system or for the process); then the block is treated as one of
// base pages, whose whole pages can be given back one by one.
bool hugePagesInEffect() {
  if (::prctl(PR_GET_THP_DISABLE, 0, 0, 0, 0) > 0) return false;
  const int fd = ::open("/sys/kernel/mm/transparent_hugepage/enabled", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char text[128] = {};
  const ssize_t n = ::read(fd, text, sizeof text - 1);
  ::close(fd);
  if (n <= 0) return false;
  return std::strstr(text, "[always]") != nullptr || std::strstr(text, "[madvise]") != nullptr;
}

}  // namespace

LargeBlock largeBlockAllocate(std::size_t bytes) {
  LargeBlock block;
  const std::size_t length = mappedLength(bytes);
  if (!wantsHugePages(bytes)) {
    void* p = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return block;
    block.data = p;
    block.bytes = length;
    return block;
  }
  // Map one huge page more than needed and give back what lies outside the
  // aligned part.
  if (length > SIZE_MAX - kHugePageBytes) return block;
  void* p = ::mmap(nullptr, length + kHugePageBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) return block;
  auto* raw = static_cast<char*>(p);
  auto* start = reinterpret_cast<char*>(roundUp(reinterpret_cast<std::uintptr_t>(raw), kHugePageBytes));
  if (start > raw) ::munmap(raw, static_cast<std::size_t>(start - raw));
  char* const end = start + length;
  char* const rawEnd = raw + length + kHugePageBytes;
  if (rawEnd > end) ::munmap(end, static_cast<std::size_t>(rawEnd - end));
  block.data = start;
  block.bytes = length;
  block.hugePages = ::madvise(start, length, MADV_HUGEPAGE) == 0 && hugePagesInEffect();
  return block;
}

void largeBlockRelease(const LargeBlock& block) {
  if (block.data != nullptr) ::munmap(block.data, block.bytes);
}

LargeBlock largeBlockAt(void* p, std::size_t bytes) {
  LargeBlock block;
  block.data = p;
  block.bytes = mappedLength(bytes);
  block.hugePages = wantsHugePages(bytes);
  return block;
}

std::size_t largeBlockGranule(const LargeBlock& block) {
  return block.hugePages ? kHugePageBytes : basePageBytes();
}

struct LargeBlockArena::Chunk {
  Chunk* previous = nullptr;
  LargeBlock block;
};

void* LargeBlockArena::allocate(std::size_t bytes, std::size_t align) {
  auto fits = [&]() {
    if (next_ == nullptr) return false;
    const std::uintptr_t at = roundUp(reinterpret_cast<std::uintptr_t>(next_), align);
    return at <= reinterpret_cast<std::uintptr_t>(end_) && bytes <= reinterpret_cast<std::uintptr_t>(end_) - at;
  };
  if (!fits()) {
    const std::size_t header = roundUp(sizeof(Chunk), 64);
    if (bytes > SIZE_MAX - header - kHugePageBytes) throw std::bad_alloc();
    const std::size_t want = bytes + header + align < kHugePageBytes ? kHugePageBytes : bytes + header + align;
    const LargeBlock block = largeBlockAllocate(want);
    if (block.data == nullptr) throw std::bad_alloc();
    auto* chunk = ::new (block.data) Chunk{chunks_, block};
    chunks_ = chunk;
    next_ = static_cast<char*>(block.data) + header;
    end_ = static_cast<char*>(block.data) + block.bytes;
  }
  auto* at = reinterpret_cast<char*>(roundUp(reinterpret_cast<std::uintptr_t>(next_), align));
  next_ = at + bytes;
  return at;
}

void LargeBlockArena::reset() {
  while (chunks_ != nullptr) {
    Chunk* const chunk = chunks_;
    chunks_ = chunk->previous;
    const LargeBlock block = chunk->block;
    largeBlockRelease(block);
  }
  next_ = nullptr;
  end_ = nullptr;
}

}  // namespace liskavor
