#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "framework/core/Value.h"
#include "platform/net/ByteArray.h"

namespace framework {

// Writes one value in Action Message Format 3: none as null, flags, numbers (29-bit integers where they fit,
// else doubles), texts, lists as dense arrays, records as anonymous dynamic objects, typed records under
// their class alias with their fields as sealed members, externalisable records by their own body, and byte
// lists (std::vector<std::uint8_t> objects) as byte arrays. Texts and repeated lists, records and objects are
// written by reference. A list or record that holds itself is refused, since the reader takes no reference to
// a value it is still reading: what is written here always reads back.
class Amf3Writer {
  public:
    // False with `error` set for a value it cannot write (a typed object without a class alias, nesting
    // deeper than the reader takes, a list or record that holds itself).
    static bool write(const Value& value, std::vector<std::uint8_t>& out, std::string* error = nullptr);

  private:
    void writeValue(const Value& value, int depth);
    void writeU29(std::uint32_t value);
    void writeString(const std::string& text);
    // Writes a reference and answers true when `object` was written before; else remembers it.
    bool writeReference(const void* object);
    void writeList(const List& list, int depth);
    void writeRecord(const Record& record, int depth);

    platform::ByteArray out_;
    std::map<std::string, std::uint32_t> strings_;
    std::map<const void*, std::uint32_t> objects_;
    std::set<const void*> open_;  // the lists and records whose items are being written
    std::uint32_t objectCount_ = 0;
};

}  // namespace framework
