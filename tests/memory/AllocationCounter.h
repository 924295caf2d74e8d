#pragma once

#include <cstddef>

namespace testsupport {

// Counts what the thread that made it allocates while it lives: the bytes held now (allocations less
// frees, from zero at the start) and the most held at once. Every allocation of the test program goes
// through the counting allocator; only the thread of a live counter is counted.
class AllocationCounter {
  public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    long long held() const { return held_; }
    long long peak() const { return peak_; }

    // Called by the allocator.
    static void allocated(std::size_t bytes);
    static void freed(std::size_t bytes);

  private:
    AllocationCounter* outer_;
    long long held_ = 0;
    long long peak_ = 0;
};

}  // namespace testsupport
