#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/core/Value.h"
#include "platform/net/ByteArray.h"

namespace framework {

// Reads one value of Action Message Format 3 from bytes that may be cut short or hostile. Every read is
// bounds-checked, and nesting, decoded text and the number of values are capped; a failure answers false
// with a reason, never a crash. Arrays with named entries become records (dense items under their index);
// objects become records (typed records of a registered alias, else plain ones), externalisable objects of a
// registered alias their typed object; dates their epoch milliseconds; XML its markup text; byte arrays a
// std::vector<std::uint8_t> object; vectors lists. A reference to an object still being read (a cycle) and
// dictionaries are refused. What references bring in (texts, XML, the names of reused traits) counts
// against the cap on text as often as it is copied.
class Amf3Reader {
  public:
    static bool read(const std::vector<std::uint8_t>& bytes, Value& out, std::string* error = nullptr);

  private:
    struct Traits {
        std::string className;
        bool externalizable = false;
        bool dynamic = false;
        std::vector<std::string> members;
        std::size_t textBytes = 0;  // the class name and member names: what each use of the traits copies
    };

    explicit Amf3Reader(const std::vector<std::uint8_t>& bytes) : in_(bytes) {}

    Value readValue(int depth);
    std::uint32_t readU29();
    std::string readString();
    // Counts `bytes` more of decoded text against the cap: refused once all texts together pass it.
    void countText(std::size_t bytes);
    Value objectReference(std::uint32_t index);
    std::size_t addObject(Value value);
    void completeObject(std::size_t index, Value value);
    Value readArray(int depth);
    Value readObject(int depth);
    Value readVector(std::uint8_t marker, int depth);
    // A count that cannot be larger than what is left to read, at `bytesEach` bytes an item.
    std::size_t boundedCount(std::uint32_t count, std::size_t bytesEach);
    void countValue();

    platform::ByteArray in_;
    std::vector<std::string> strings_;
    std::vector<Value> objects_;
    std::vector<bool> complete_;
    std::vector<Traits> traits_;
    std::size_t textBytes_ = 0;
    std::size_t values_ = 0;
};

}  // namespace framework
