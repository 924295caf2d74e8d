/*
 * Turns one value tree into AMF3 bytes in a single depth-first pass. The static entry point makes
 * a fresh writer for each call, so reference tables and output start empty and indexes never carry
 * over from one value to the next. writeValue puts down a type marker and hands texts, lists and
 * records to their own methods, which come back to it for nested items. Failures travel as
 * exceptions to the entry point, which turns them into a false answer.
 */
#include "framework/util/amf/Amf3Writer.h"

#include <cmath>
#include <stdexcept>
#include <typeindex>

#include "framework/core/Record.h"
#include "framework/util/amf/Amf3.h"
#include "framework/util/amf/ClassAliasRegistry.h"

namespace framework {
namespace {

struct WriteError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace

// `out` is assigned only once the whole value is written, so on failure the caller's bytes stay as
// they were.
bool Amf3Writer::write(const Value& value, std::vector<std::uint8_t>& out, std::string* error) {
    Amf3Writer writer;
    try {
        writer.writeValue(value, 0);
    } catch (const std::exception& e) {
        if (error) {
            *error = e.what();
        }
        return false;
    }
    out = writer.out_.bytes();
    return true;
}

// Bytes carry seven bits each, high bits first, and 0x80 says that another byte follows. 300
// becomes 0x82 0x2C: 300 >> 7 is 2, and the low seven bits are 44.
void Amf3Writer::writeU29(std::uint32_t v) {
    if (v > amf3::U29_MAX) {
        throw WriteError("a count or length too large for the format");
    }
    if (v < 0x80) {
        out_.writeUInt8(static_cast<std::uint8_t>(v));
    } else if (v < 0x4000) {
        out_.writeUInt8(static_cast<std::uint8_t>((v >> 7) | 0x80));
        out_.writeUInt8(static_cast<std::uint8_t>(v & 0x7f));
    } else if (v < 0x200000) {
        out_.writeUInt8(static_cast<std::uint8_t>((v >> 14) | 0x80));
        out_.writeUInt8(static_cast<std::uint8_t>(((v >> 7) & 0x7f) | 0x80));
        out_.writeUInt8(static_cast<std::uint8_t>(v & 0x7f));
    } else {
        // A fourth byte has no continuation flag and carries eight bits, giving 7 + 7 + 7 + 8 =
        // 29; hence the shifts of 22, 15 and 8.
        out_.writeUInt8(static_cast<std::uint8_t>((v >> 22) | 0x80));
        out_.writeUInt8(static_cast<std::uint8_t>(((v >> 15) & 0x7f) | 0x80));
        out_.writeUInt8(static_cast<std::uint8_t>(((v >> 8) & 0x7f) | 0x80));
        out_.writeUInt8(static_cast<std::uint8_t>(v & 0xff));
    }
}

void Amf3Writer::writeString(const std::string& text) {
    if (text.empty()) {
        writeU29(1);  // the empty text is never a reference
        return;
    }
    if (auto it = strings_.find(text); it != strings_.end()) {
        writeU29(it->second << 1);
        return;
    }
    // Indexes follow the order of first use, and a reader has to count the same way. Text values,
    // field names and aliases share this one table. The low bit tells the forms apart: a new
    // two-byte text starts with 5, while a reference to index 3 is 6.
    const auto index = static_cast<std::uint32_t>(strings_.size());
    strings_.emplace(text, index);
    writeU29((static_cast<std::uint32_t>(text.size()) << 1) | 1);
    out_.writeUtfBytes(text);
}

// Call it after the marker and before the content, so a container gets its number ahead of
// anything nested in it. Lists, records, byte arrays and externalisable objects all draw on the
// same count.
bool Amf3Writer::writeReference(const void* object) {
    // This test comes first because an open container is already in objects_ and would otherwise
    // be written as a reference to itself.
    if (open_.count(object) != 0) {
        throw WriteError("a list or record that holds itself cannot be stored");
    }
    if (auto it = objects_.find(object); it != objects_.end()) {
        writeU29(it->second << 1);
        return true;
    }
    objects_.emplace(object, objectCount_++);
    return false;
}

void Amf3Writer::writeValue(const Value& value, int depth) {
    if (depth > amf3::MAX_DEPTH) {
        throw WriteError("values nested too deeply");
    }
    switch (value.kind()) {
        case Value::Kind::None:
            out_.writeUInt8(amf3::NULL_MARKER);
            return;
        case Value::Kind::Flag:
            out_.writeUInt8(value.asFlag() ? amf3::TRUE_MARKER : amf3::FALSE_MARKER);
            return;
        case Value::Kind::Number: {
            const double n = value.asNumber();
            // NaN fails the first comparison and the infinities fail the range, so they go out as
            // doubles. So does negative zero, whose sign an integer would lose.
            if (n == std::trunc(n) && n >= amf3::INT29_MIN && n <= amf3::INT29_MAX &&
                !(n == 0 && std::signbit(n))) {
                out_.writeUInt8(amf3::INTEGER);
                // The mask keeps the low 29 bits of the two's complement form: -1 becomes
                // 0x1FFFFFFF.
                writeU29(static_cast<std::uint32_t>(static_cast<std::int32_t>(n)) & amf3::U29_MAX);
            } else {
                out_.writeUInt8(amf3::DOUBLE);
                out_.writeDouble(n);
            }
            return;
        }
        case Value::Kind::Text:
            out_.writeUInt8(amf3::STRING);
            writeString(value.asText());
            return;
        case Value::Kind::List: {
            auto list = value.asList();
            out_.writeUInt8(amf3::ARRAY);
            if (!writeReference(list.get())) {
                // Open only while its items are written, so a list that appears twice side by side
                // becomes a reference and is not taken for a cycle.
                open_.insert(list.get());
                writeList(*list, depth);
                open_.erase(list.get());
            }
            return;
        }
        case Value::Kind::Record: {
            auto record = value.asRecord();
            out_.writeUInt8(amf3::OBJECT);
            if (!writeReference(record.get())) {
                open_.insert(record.get());
                writeRecord(*record, depth);
                open_.erase(record.get());
            }
            return;
        }
        case Value::Kind::Object: {
            // Byte lists are tried before the registry, so they need no alias.
            if (auto bytes = value.as<std::vector<std::uint8_t>>()) {
                out_.writeUInt8(amf3::BYTE_ARRAY);
                if (writeReference(bytes.get())) {
                    return;
                }
                writeU29((static_cast<std::uint32_t>(bytes->size()) << 1) | 1);
                out_.writeBytes(*bytes);
                return;
            }
            std::shared_ptr<const IExternalizable> object;
            const ClassAliasRegistry::Entry* entry =
                ClassAliasRegistry::instance().externalizableOf(value, object);
            if (!entry) {
                throw WriteError("a typed object without a class alias cannot be stored");
            }
            out_.writeUInt8(amf3::OBJECT);
            if (writeReference(object.get())) {
                return;
            }
            writeU29(0x07);  // inline object, inline traits, externalisable
            writeString(entry->alias);
            // The body goes straight into the shared output with no length before it, so only the
            // class's own readExternal can tell where it ends.
            object->writeExternal(out_);
            return;
        }
    }
}

void Amf3Writer::writeList(const List& list, int depth) {
    writeU29((static_cast<std::uint32_t>(list.size()) << 1) | 1);
    writeString("");  // no named entries
    for (const Value& item : list) {
        writeValue(item, depth + 1);
    }
}

void Amf3Writer::writeRecord(const Record& r, int depth) {
    const ClassAliasRegistry::Entry* entry = ClassAliasRegistry::instance().byType(typeid(r));
    if (entry && entry->makeRecord) {
        // Inline sealed traits: the alias and the field names.
        writeU29((static_cast<std::uint32_t>(r.size()) << 4) | 0x03);
        writeString(entry->alias);
        for (const auto& field : r.fields()) {
            writeString(field.first);
        }
        // Values carry no names here; they match the names above by position, so both loops must
        // walk the fields in the same order.
        for (const auto& field : r.fields()) {
            writeValue(field.second, depth + 1);
        }
        return;
    }
    writeU29(0x0B);  // inline object, inline traits, dynamic, no sealed members
    writeString("");
    for (const auto& [name, field] : r.fields()) {
        if (name.empty()) {
            continue;  // the empty name ends the dynamic members
        }
        writeString(name);
        writeValue(field, depth + 1);
    }
    writeString("");
}

}  // namespace framework
