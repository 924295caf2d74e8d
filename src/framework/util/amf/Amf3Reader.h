#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "framework/core/Value.h"
#include "framework/util/amf/Amf3.h"
#include "platform/net/ByteArray.h"

namespace framework {

// Reads one value of Action Message Format 3 from bytes that may be cut short or hostile. Every read is
// bounds-checked, and nesting, decoded text and what the reader holds are capped; a failure answers false
// with a reason, never a crash. The value cap counts in values' worth of memory: every value, item of a
// vector and field of a record (its key and place besides its value), the block of every list, record and
// object, and every entry of the reader's tables of texts, objects and traits; texts count their bytes,
// as often as they are copied. So no input makes the reader hold more than the caps and a few copies of
// its own bytes. Arrays with named entries become records (dense items under their index);
// objects become records (typed records of a registered alias, else plain ones), externalisable objects of a
// registered alias their typed object; dates their epoch milliseconds; XML its markup text; byte arrays a
// std::vector<std::uint8_t> object; vectors lists. A reference to an object still being read (a cycle) and
// dictionaries are refused. What references bring in (texts, XML, the names of reused traits) counts
// against the cap on text as often as it is copied.
class Amf3Reader {
  public:
    // The caps of one read.
    struct Limits {
        std::size_t values = amf3::MAX_VALUES;  // in values' worth of memory, as above
        std::size_t textBytes = amf3::MAX_TEXT_BYTES;
    };

    static bool read(const std::vector<std::uint8_t>& bytes, Value& out, std::string* error = nullptr);
    static bool read(const std::vector<std::uint8_t>& bytes, Value& out, std::string* error,
                     const Limits& limits);

  private:
    struct Traits {
        std::string className;
        bool externalizable = false;
        bool dynamic = false;
        std::vector<std::string> members;
        std::size_t textBytes = 0;  // the class name and member names: what each use of the traits copies
    };

    Amf3Reader(const std::vector<std::uint8_t>& bytes, const Limits& limits) : in_(bytes), limits_(limits) {}

    // One value; its own place is counted unless the caller counted it with the places of its list.
    Value readValue(int depth, bool slotCounted = false);
    std::uint32_t readU29();
    std::string readString();
    // Counts `bytes` more of decoded text against the cap: refused once all texts together pass it.
    void countText(std::size_t bytes);
    // Counts `slots` more values' worth of what the reader holds: refused once the whole passes the cap.
    void countSlots(std::size_t slots);
    // Refuses up front `count` more items that each take at least one value's worth.
    void checkRoomFor(std::size_t count) const;
    Value objectReference(std::uint32_t index);
    std::size_t addObject(Value value);
    void completeObject(std::size_t index, Value value);
    Value readArray(int depth);
    Value readObject(int depth);
    Value readVector(std::uint8_t marker, int depth);
    // A count that cannot be larger than what is left to read, at `bytesEach` bytes an item.
    std::size_t boundedCount(std::uint32_t count, std::size_t bytesEach);

    platform::ByteArray in_;
    std::vector<std::string> strings_;
    std::vector<Value> objects_;
    std::vector<bool> complete_;
    std::deque<Traits> traits_;  // a record reads its traits in place while later ones are added
    Limits limits_;
    std::size_t textBytes_ = 0;
    std::size_t slots_ = 0;
};

}  // namespace framework
