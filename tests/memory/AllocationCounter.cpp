#include "AllocationCounter.h"

#include <malloc.h>

#include <cstdlib>
#include <new>

namespace testsupport {
namespace {

thread_local AllocationCounter* current = nullptr;

}  // namespace

AllocationCounter::AllocationCounter() : outer_(current) {
    current = this;
}

AllocationCounter::~AllocationCounter() {
    current = outer_;
}

void AllocationCounter::allocated(std::size_t bytes) {
    if (AllocationCounter* counter = current) {
        counter->held_ += static_cast<long long>(bytes);
        counter->peak_ = counter->held_ > counter->peak_ ? counter->held_ : counter->peak_;
    }
}

void AllocationCounter::freed(std::size_t bytes) {
    if (AllocationCounter* counter = current) {
        counter->held_ -= static_cast<long long>(bytes);
    }
}

}  // namespace testsupport

// The program's allocator: malloc and free, with what each block really takes counted on both sides.
// GCC pairs the free below with the allocation of an inlined new of its own and reports a mismatch.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size) {
    void* p = std::malloc(size == 0 ? 1 : size);
    if (!p) {
        throw std::bad_alloc();
    }
    testsupport::AllocationCounter::allocated(malloc_usable_size(p));
    return p;
}
void operator delete(void* p) noexcept {
    if (p) {
        testsupport::AllocationCounter::freed(malloc_usable_size(p));
        std::free(p);
    }
}
void operator delete(void* p, std::size_t) noexcept {
    operator delete(p);
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
