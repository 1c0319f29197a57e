// Large blocks of zeroed memory taken straight from the kernel.
//
// The program keeps a few big work areas for the whole run (the data
// handling system's work array, the database's page pool, the application's
// work arrays, the item tree of the menus). Taken from the heap they are
// cleared page by page, and each first touch of a 4 KiB page is a fault of
// its own; on a virtual machine a fault can cost tens of microseconds, and
// the faults of these areas made up most of the time of a session that
// starts and ends at once. A block here is fresh anonymous memory (zero
// already, no clearing needed) aligned to the transparent huge page size and
// advised for huge pages, so that the kernel can map it 2 MiB at a time.
// Where the system gives no huge pages the block is ordinary zeroed memory.
#pragma once

#include <cstddef>
#include <memory>
#include <new>

namespace liskavor {

inline constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;

struct LargeBlock {
  void* data = nullptr;
  std::size_t bytes = 0;     // as mapped: a whole number of pages
  bool hugePages = false;  // advised for transparent huge pages
};

// Requests of at least this many bytes are aligned to a huge page and
// advised for huge pages; smaller ones are ordinary pages.
inline constexpr std::size_t kLargeBlockMinimum = kHugePageBytes / 4;

// BYTES of zeroed memory; data null when the kernel refuses. A request of
// kLargeBlockMinimum or more is aligned to a huge page, and rounded up to
// whole huge pages when at least a quarter of its last one is used.
LargeBlock largeBlockAllocate(std::size_t bytes);
void largeBlockRelease(const LargeBlock& block);

// The granule in which whole pages of BLOCK can be given back to the kernel
// without splitting a huge page: the huge page size when the block was
// advised for them, else the base page size.
std::size_t largeBlockGranule(const LargeBlock& block);
// The block that largeBlockAllocate(BYTES) made at P.
LargeBlock largeBlockAt(void* p, std::size_t bytes);

// Allocator for a std::vector of a size fixed for the run: requests of at
// least kLargeBlockMinimum bytes are large blocks, smaller ones come from
// the heap.
template <class T>
struct LargeBlockAllocator {
  using value_type = T;
  LargeBlockAllocator() = default;
  template <class U>
  LargeBlockAllocator(const LargeBlockAllocator<U>&) {}  // NOLINT

  T* allocate(std::size_t n) {
    const std::size_t bytes = n * sizeof(T);
    if (bytes < kLargeBlockMinimum) return static_cast<T*>(::operator new(bytes));
    const LargeBlock block = largeBlockAllocate(bytes);
    if (block.data == nullptr) throw std::bad_alloc();
    return static_cast<T*>(block.data);
  }
  void deallocate(T* p, std::size_t n) {
    const std::size_t bytes = n * sizeof(T);
    if (bytes < kLargeBlockMinimum) {
      ::operator delete(p);
      return;
    }
    largeBlockRelease(largeBlockAt(p, bytes));
  }
  template <class U>
  bool operator==(const LargeBlockAllocator<U>&) const {
    return true;
  }
};

// One object of type T in a large block of its own, and its owner.
template <class T>
struct LargeBlockDelete {
  void operator()(T* object) const {
    object->~T();
    largeBlockRelease(largeBlockAt(object, sizeof(T)));
  }
};
template <class T>
using LargeBlockPtr = std::unique_ptr<T, LargeBlockDelete<T>>;
template <class T>
LargeBlockPtr<T> makeLargeBlockObject() {
  const LargeBlock block = largeBlockAllocate(sizeof(T));
  if (block.data == nullptr) throw std::bad_alloc();
  try {
    return LargeBlockPtr<T>(::new (block.data) T());
  } catch (...) {
    largeBlockRelease(block);
    throw;
  }
}

// Memory for objects that live until the arena is reset, handed out from
// large blocks one after the other (never freed one by one).
class LargeBlockArena {
 public:
  LargeBlockArena() = default;
  ~LargeBlockArena() { reset(); }
  LargeBlockArena(const LargeBlockArena&) = delete;
  LargeBlockArena& operator=(const LargeBlockArena&) = delete;

  // BYTES aligned to ALIGN (a power of two no greater than 64); throws
  // std::bad_alloc when no memory is left.
  void* allocate(std::size_t bytes, std::size_t align);
  // Gives every block back; whatever lived in them must be destroyed first.
  void reset();

 private:
  struct Chunk;
  Chunk* chunks_ = nullptr;
  char* next_ = nullptr;
  char* end_ = nullptr;
};

}  // namespace liskavor
