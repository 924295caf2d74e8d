#pragma once

#include <memory>

#include "framework/core/Value.h"

namespace framework {

class ArrayUtil {
  public:
    // Empties a list in place, last element first; the list object stays the same.
    template <typename Sequence>
    static void deleteAll(Sequence& target) {
        while (!target.empty()) {
            target.pop_back();
        }
    }
    template <typename Sequence>
    static void deleteAll(Sequence* target) {
        if (target) {
            deleteAll(*target);
        }
    }
    // A list value is emptied in place; any other value is left alone.
    static void deleteAll(const Value& target) {
        if (auto list = target.asList()) {
            deleteAll(*list);
        }
    }
};

}  // namespace framework
