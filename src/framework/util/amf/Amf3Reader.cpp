/*
 * Decodes one AMF3 value from a byte vector by recursive descent: readValue takes a marker and
 * passes arrays, objects and vectors to their own methods, which call it again for their items.
 * Texts, objects and traits are entered in tables in the order they are met, because later data
 * refers to them by index; changing that order would make references point at the wrong entry.
 * Text bytes and value slots are charged against limits along the way. A failure anywhere is
 * thrown and ends the whole read.
 */
#include "framework/util/amf/Amf3Reader.h"

#include <stdexcept>

#include "framework/core/Record.h"
#include "framework/util/amf/Amf3.h"
#include "framework/util/amf/ClassAliasRegistry.h"

namespace framework {
namespace {

// Carries the reason for a refusal up through the recursion to read, which turns it into the error
// text.
struct ReadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// What the parts of a read take, in values' worth of memory (rounded up), besides the value that names each.
// The reader's tables grow by doubling: an entry is counted three times over, for the table and the one it
// grows from.
constexpr std::size_t slotsFor(std::size_t bytes) {
    // Were a Value 16 bytes, 40 bytes would take (40 + 15) / 16 = 3 slots.
    return (bytes + sizeof(Value) - 1) / sizeof(Value);
}
// A field of a record: the tree node around the key and the value, and the key.
constexpr std::size_t kFieldSlots = slotsFor(4 * sizeof(void*) + sizeof(std::string));
// A list, record or other object: its shared block, and its entry in the table of objects.
constexpr std::size_t kObjectSlots =
    slotsFor(2 * sizeof(void*) + sizeof(Record)) + 3 * slotsFor(sizeof(Value));
// A text read in line: its entry in the table of texts.
constexpr std::size_t kTextEntrySlots = 3 * slotsFor(sizeof(std::string));
// A member name of a record's traits.
constexpr std::size_t kMemberSlots = slotsFor(sizeof(std::string));

}  // namespace

bool Amf3Reader::read(const std::vector<std::uint8_t>& bytes, Value& out, std::string* error) {
    return read(bytes, out, error, Limits());
}

bool Amf3Reader::read(const std::vector<std::uint8_t>& bytes, Value& out, std::string* error,
                      const Limits& limits) {
    // A fresh reader per call, so tables and counts start anew and references cannot reach into an
    // earlier read.
    Amf3Reader reader(bytes, limits);
    try {
        out = reader.readValue(0);
        return true;
    } catch (const std::exception& e) {
        if (error) {
            *error = e.what();
        }
    } catch (...) {
        if (error) {
            *error = "unreadable value";
        }
    }
    // On failure the caller's previous value is cleared too, not left looking like a result.
    out = Value();
    return false;
}

void Amf3Reader::countSlots(std::size_t slots) {
    // Compares with what is left instead of adding first, as a sum could wrap round. With a limit
    // of 100 and 90 used, 10 passes and 11 throws.
    if (slots > limits_.values - slots_) {
        throw ReadError("too many values");
    }
    slots_ += slots;
}

// The same test without charging: readArray uses it to refuse a hopeless count early, while the
// items charge themselves as they are read.
void Amf3Reader::checkRoomFor(std::size_t count) const {
    if (count > limits_.values - slots_) {
        throw ReadError("too many values");
    }
}

// One to four bytes, high bits first. The first three give 7 bits each and a set top bit means
// another follows; the fourth gives all 8, making 29. The bytes 0x81 0x00 give (1 << 7) | 0 = 128.
std::uint32_t Amf3Reader::readU29() {
    std::uint32_t value = 0;
    for (int i = 0; i < 3; ++i) {
        const std::uint8_t b = in_.readUInt8();
        if (!(b & 0x80)) {
            return (value << 7) | b;
        }
        value = (value << 7) | (b & 0x7f);
    }
    return (value << 8) | in_.readUInt8();
}

// Holds a declared count to what the remaining bytes could contain, before memory is reserved for
// it. With 100 bytes left and 8 for each item, 12 passes and 13 throws.
std::size_t Amf3Reader::boundedCount(std::uint32_t count, std::size_t bytesEach) {
    if (bytesEach == 0 || count > in_.bytesAvailable() / bytesEach) {
        throw ReadError("a count larger than the data");
    }
    return count;
}

void Amf3Reader::countText(std::size_t bytes) {
    if (bytes > limits_.textBytes - textBytes_) {
        throw ReadError("too much text");
    }
    textBytes_ += bytes;
}

std::string Amf3Reader::readString() {
    const std::uint32_t header = readU29();
    // A clear low bit means a table reference, a set one a text in line: header 0x02 is entry 1,
    // header 0x07 is 3 bytes of text.
    if (!(header & 1)) {
        const std::uint32_t index = header >> 1;
        if (index >= strings_.size()) {
            throw ReadError("a text reference out of range");
        }
        // A reference of a byte or two yields a full copy, so it is charged like the text itself.
        countText(strings_[index].size());
        return strings_[index];
    }
    const std::size_t length = header >> 1;
    // The empty text never enters the table and takes no index. It also ends the lists of names in
    // readArray and readObject.
    if (length == 0) {
        return {};
    }
    countText(length);
    countSlots(kTextEntrySlots);
    std::string text = in_.readUtfBytes(length);
    strings_.push_back(text);
    return text;
}

Value Amf3Reader::objectReference(std::uint32_t index) {
    if (index >= objects_.size()) {
        throw ReadError("an object reference out of range");
    }
    // An object is complete only after its contents are read, so an array that refers to itself is
    // refused and no cycle of values can arise.
    if (!complete_[index]) {
        throw ReadError("a reference to an object still being read");
    }
    if (objects_[index].isText()) {
        countText(objects_[index].asText().size());  // XML: each reference is a copy of the markup
    }
    return objects_[index];
}

// Takes the object's index before its contents are read, so that nested objects get the later
// ones. Callers keep the index, not a reference, since the table may grow meanwhile.
std::size_t Amf3Reader::addObject(Value value) {
    countSlots(kObjectSlots);
    objects_.push_back(std::move(value));
    complete_.push_back(false);
    return objects_.size() - 1;
}

void Amf3Reader::completeObject(std::size_t index, Value value) {
    objects_[index] = std::move(value);
    complete_[index] = true;
}

// The outermost value has depth 0, so depth 64 is still read and 65 throws. With slotCounted, the
// caller has already charged the place this value fills.
Value Amf3Reader::readValue(int depth, bool slotCounted) {
    if (depth > amf3::MAX_DEPTH) {
        throw ReadError("values nested too deeply");
    }
    if (!slotCounted) {
        countSlots(1);
    }
    const std::uint8_t marker = in_.readUInt8();
    switch (marker) {
        case amf3::UNDEFINED:
        case amf3::NULL_MARKER:
            return {};
        case amf3::FALSE_MARKER:
            return false;
        case amf3::TRUE_MARKER:
            return true;
        case amf3::INTEGER: {
            std::uint32_t v = readU29();
            // Bit 28 is the sign: 0x1FFFFFFF becomes 0xFFFFFFFF, which is -1, and 0x10000000
            // becomes -268435456.
            if (v & 0x10000000) {
                v |= 0xE0000000;  // sign-extend the 29 bits
            }
            return static_cast<std::int32_t>(v);
        }
        case amf3::DOUBLE:
            return in_.readDouble();
        case amf3::STRING:
            return readString();
        case amf3::XML_DOC:
        case amf3::XML:
        case amf3::DATE:
        case amf3::BYTE_ARRAY: {
            const std::uint32_t header = readU29();
            if (!(header & 1)) {
                return objectReference(header >> 1);
            }
            Value value;
            // Only the reference bit of a date's header is used; the date becomes a plain number.
            if (marker == amf3::DATE) {
                value = in_.readDouble();
            } else if (marker == amf3::BYTE_ARRAY) {
                value = Value(std::make_shared<std::vector<std::uint8_t>>(in_.readBytes(header >> 1)));
            } else {
                const std::size_t length = header >> 1;
                countText(length);
                value = in_.readUtfBytes(length);
            }
            // These kinds hold no nested objects, so taking the index after the contents gives the
            // same number, and the entry is complete at once.
            completeObject(addObject({}), value);
            return value;
        }
        case amf3::ARRAY:
            return readArray(depth);
        case amf3::OBJECT:
            return readObject(depth);
        case amf3::VECTOR_INT:
        case amf3::VECTOR_UINT:
        case amf3::VECTOR_DOUBLE:
        case amf3::VECTOR_OBJECT:
            return readVector(marker, depth);
        // Dictionaries end here too. The length of an unknown value cannot be told, so it cannot
        // be skipped.
        default:
            throw ReadError("an unsupported type marker");
    }
}

// Named entries come first, up to an empty name, then the dense items. Without names the result is
// a list; with any, a record: a name "a" and two dense items give the fields "a", "0" and "1".
Value Amf3Reader::readArray(int depth) {
    const std::uint32_t header = readU29();
    if (!(header & 1)) {
        return objectReference(header >> 1);
    }
    const std::size_t index = addObject({});
    std::shared_ptr<Record> named;
    for (std::string key = readString(); !key.empty(); key = readString()) {
        if (!named) {
            named = std::make_shared<Record>();
        }
        countSlots(kFieldSlots);
        named->set(key, readValue(depth + 1));
    }
    // An item takes at least its marker byte, hence a minimum of 1.
    const std::size_t count = boundedCount(header >> 1, 1);
    if (!named) {
        countSlots(count);  // the list's places, all made at once
        auto list = std::make_shared<List>();
        list->reserve(count);
        Value value(list);
        for (std::size_t i = 0; i < count; ++i) {
            list->push_back(readValue(depth + 1, true));
        }
        completeObject(index, value);
        return value;
    }
    // The dense items of an array with named entries go under their index, a key like any other.
    checkRoomFor(count);
    for (std::size_t i = 0; i < count; ++i) {
        std::string key = std::to_string(i);
        // These keys are made here and have no bytes in the input, so they are charged separately:
        // 11 items make "0" to "10", 12 bytes.
        countText(key.size());
        countSlots(kFieldSlots);
        named->set(key, readValue(depth + 1));
    }
    Value value(named);
    completeObject(index, value);
    return value;
}

// The header's low bits say, in turn: object in line, traits in line, externalizable, dynamic; the
// rest counts the members. So 0x13 brings new traits with one member and no dynamic part, and 0x05
// reuses traits entry 1.
Value Amf3Reader::readObject(int depth) {
    const std::uint32_t header = readU29();
    if (!(header & 1)) {
        return objectReference(header >> 1);
    }
    const Traits* traits = nullptr;
    if (!(header & 2)) {
        const std::uint32_t ref = header >> 2;
        if (ref >= traits_.size()) {
            throw ReadError("a traits reference out of range");
        }
        traits = &traits_[ref];
        countText(traits->textBytes);  // every record of the traits copies its names
    } else {
        Traits fresh;
        countSlots(slotsFor(sizeof(Traits)));
        if (header & 4) {
            fresh.externalizable = true;
            fresh.className = readString();
        } else {
            fresh.dynamic = (header & 8) != 0;
            const std::size_t count = boundedCount(header >> 4, 1);
            // Charged before the reserve, so a large count is refused before its memory is taken.
            countSlots(count * kMemberSlots);
            fresh.className = readString();
            fresh.members.reserve(count);
            for (std::size_t i = 0; i < count; ++i) {
                fresh.members.push_back(readString());
                // The names were charged by readString just now; the sum is kept for later records
                // that reuse these traits.
                fresh.textBytes += fresh.members.back().size();
            }
        }
        fresh.textBytes += fresh.className.size();
        traits_.push_back(std::move(fresh));
        traits = &traits_.back();
    }

    const ClassAliasRegistry::Entry* entry =
        traits->className.empty() ? nullptr : ClassAliasRegistry::instance().byAlias(traits->className);
    // Registered after the traits but before any member value, so objects inside the members get
    // higher indexes.
    const std::size_t index = addObject({});
    if (traits->externalizable) {
        // Only the class's own reader knows the layout of such a body, so without one its end
        // cannot be found. Other records of an unknown class are read as a plain Record.
        if (!entry || !entry->readExternal) {
            throw ReadError("an externalisable record of an unknown class");
        }
        Value value = entry->readExternal(in_);
        completeObject(index, value);
        return value;
    }
    std::shared_ptr<Record> record =
        entry && entry->makeRecord ? entry->makeRecord() : std::make_shared<Record>();
    // Member values come without names, in the order of the traits; the name and value pairs of
    // the dynamic part follow, up to an empty name.
    for (const std::string& member : traits->members) {
        countSlots(kFieldSlots);
        record->set(member, readValue(depth + 1));
    }
    if (traits->dynamic) {
        for (std::string name = readString(); !name.empty(); name = readString()) {
            countSlots(kFieldSlots);
            record->set(name, readValue(depth + 1));
        }
    }
    Value value(record);
    completeObject(index, value);
    return value;
}

Value Amf3Reader::readVector(std::uint8_t marker, int depth) {
    const std::uint32_t header = readU29();
    if (!(header & 1)) {
        return objectReference(header >> 1);
    }
    in_.readUInt8();  // fixed length or not: no matter here
    const std::size_t index = addObject({});
    // The least bytes an item can take: 8 for a double, 4 for an integer, and 1 for an object
    // item, which starts with a marker.
    const std::size_t size = marker == amf3::VECTOR_DOUBLE ? 8 : marker == amf3::VECTOR_OBJECT ? 1 : 4;
    const std::size_t count = boundedCount(header >> 1, size);
    if (marker == amf3::VECTOR_OBJECT) {
        // The name is not used but must be read, both to step past it and because it may enter the
        // table of texts that later references count on.
        readString();  // the items' type name
    }
    countSlots(count);  // the list's places, all made at once
    auto list = std::make_shared<List>();
    list->reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        switch (marker) {
            case amf3::VECTOR_INT:
                list->emplace_back(in_.readInt32());
                break;
            case amf3::VECTOR_UINT:
                list->emplace_back(in_.readUInt32());
                break;
            case amf3::VECTOR_DOUBLE:
                list->emplace_back(in_.readDouble());
                break;
            default:
                // Only these items carry their own marker and can nest; their places were charged
                // above, hence the true.
                list->push_back(readValue(depth + 1, true));
                break;
        }
    }
    Value value(list);
    completeObject(index, value);
    return value;
}

}  // namespace framework
