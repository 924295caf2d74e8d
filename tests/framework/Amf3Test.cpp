/*
 * Checks the AMF3 writer and reader against exact bytes, against each other and against damaged
 * input. Values go through encode and roundTrip for the good cases, while the refusal tests build
 * bytes by hand or call the writer and reader directly. The fixture registers the class aliases
 * before a test body runs, because typed records and pictures are stored under their alias.
 * Hand-made headers follow one pattern: the low bit set means the content follows inline, and
 * clear means the rest is an index into what was read before.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/FrameworkTestSupport.h"
#include "framework/core/Record.h"
#include "framework/core/service/impl/BitmapdataPersistantWrapper.h"
#include "framework/util/amf/Amf3.h"
#include "framework/util/amf/Amf3Reader.h"
#include "framework/util/amf/Amf3Writer.h"
#include "framework/util/amf/ClassAliasRegistry.h"
#include "support/Amf3Bytes.h"

using namespace framework;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Adds nothing to Record, so that a successful dynamic cast after reading can come just from the
// registered alias and not from the fields.
struct ReceiptRecord : Record {};

struct Amf3Test : ::testing::Test {
    testsupport::FrameworkScope scope;
    Amf3Test() {
        ClassAliasRegistry::instance().registerClassAlias<ReceiptRecord>("store.ReceiptRecord");
        ClassAliasRegistry::instance().registerClassAlias<BitmapdataPersistantWrapper>(
            BitmapdataPersistantWrapper::ALIAS);
    }
    // Uses EXPECT because the fatal ASSERT macros need a function returning void. A failed write
    // is therefore recorded, and the test goes on with whatever bytes are in out.
    static Bytes encode(const Value& v) {
        Bytes out;
        std::string error;
        EXPECT_TRUE(Amf3Writer::write(v, out, &error)) << error;
        return out;
    }
    static Value roundTrip(const Value& v) {
        Value back;
        std::string error;
        EXPECT_TRUE(Amf3Reader::read(encode(v), back, &error)) << error;
        return back;
    }
    // Passes no error text, which also covers the reader's call without that argument.
    static bool decodes(const Bytes& bytes) {
        Value out;
        return Amf3Reader::read(bytes, out);
    }
};

TEST_F(Amf3Test, PlainValuesRoundTripInTheirShortestForms) {
    // Integers take seven bits a byte with the high bit as "more follows", so 0x80 is 81 00. A
    // fourth byte carries eight bits, which is why 0x200000 needs four bytes. One past INT29_MAX
    // no longer fits 29 bits and becomes a double. The text header 0x05 is length 2 shifted left
    // once, plus the inline bit, and the closing 06 00 of the list points back to text 0.
    struct Case {
        Value value;
        Bytes bytes;
    } cases[] = {
        {Value(), {0x01}},
        {Value(false), {0x02}},
        {Value(true), {0x03}},
        {Value(0), {0x04, 0x00}},
        {Value(0x7f), {0x04, 0x7f}},
        {Value(0x80), {0x04, 0x81, 0x00}},
        {Value(0x3fff), {0x04, 0xff, 0x7f}},
        {Value(0x4000), {0x04, 0x81, 0x80, 0x00}},
        {Value(0x200000), {0x04, 0x80, 0xc0, 0x80, 0x00}},
        {Value(amf3::INT29_MAX), {0x04, 0xbf, 0xff, 0xff, 0xff}},
        {Value(-1), {0x04, 0xff, 0xff, 0xff, 0xff}},
        {Value(amf3::INT29_MIN), {0x04, 0xc0, 0x80, 0x80, 0x00}},
        {Value(amf3::INT29_MAX + 1.0), {0x05, 0x41, 0xb0, 0, 0, 0, 0, 0, 0}},
        {Value(0.5), {0x05, 0x3f, 0xe0, 0, 0, 0, 0, 0, 0}},
        {Value(""), {0x06, 0x01}},
        {Value("ab"), {0x06, 0x05, 'a', 'b'}},
        {Value::list({"ab", "ab"}),
         {0x09, 0x05, 0x01, 0x06, 0x05, 'a', 'b', 0x06, 0x00}},  // text by reference
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toString());
        EXPECT_EQ(encode(c.value), c.bytes);
        EXPECT_EQ(roundTrip(c.value), c.value);
    }
    // Far outside the 29-bit range, so it travels as a double, which holds whole numbers exactly
    // up to 2^53.
    EXPECT_EQ(roundTrip(1234567890123.0).asNumber(), 1234567890123.0) << "a chip amount keeps every digit";
    EXPECT_EQ(roundTrip("Orvela Cash ♠ 中文").asText(), "Orvela Cash ♠ 中文");
}

TEST_F(Amf3Test, ListsRecordsTypedRecordsBytesAndPictureRecordsRoundTrip) {
    // The store's legacy receipt queue: an array of objects.
    auto typed = std::make_shared<ReceiptRecord>();
    typed->set("id", 12);
    typed->set("pid", "chips_1");
    // Placed in the queue twice below, at positions 3 and 4, to see whether identity survives and
    // not just equal contents.
    Value shared = Value::list({1, 2});
    Value queue = Value::list({
        Value::record({{"id", 3},
                       {"uid", 1001},
                       {"pid", "chips_3"},
                       {"receipt", "{\"orderId\":\"x\"}"},
                       {"channel", "android"},
                       {"retry", 2}}),
        Value::record({{"id", 4}, {"nested", Value::record({{"deep", Value::list({true, Value(), 2.25})}})}}),
        Value(typed),
        shared,
        shared,
        Value(std::make_shared<Bytes>(Bytes{0, 1, 255})),
    });
    Value back = roundTrip(queue);
    EXPECT_EQ(back[0], queue[0]);
    EXPECT_EQ(back[1], queue[1]);
    // Equality of the fields would not show a lost class, hence the cast to the concrete type.
    auto typedBack = std::dynamic_pointer_cast<ReceiptRecord>(back[2].asRecord());
    ASSERT_NE(typedBack, nullptr) << "the alias rebuilds the class";
    EXPECT_EQ(typedBack->get("pid").asText(), "chips_1");
    EXPECT_TRUE(back[3].same(back[4])) << "a list written twice is read as one list";
    EXPECT_EQ(*back[5].as<Bytes>(), (Bytes{0, 1, 255}));

    auto picture = std::make_shared<platform::PixelBuffer>(2, 1);
    picture->setPixel(0, 0, 0x80112233);
    picture->setPixel(1, 0, 0xff445566);
    Bytes bytes = encode(Value(std::make_shared<BitmapdataPersistantWrapper>(picture)));
    const std::string alias = BitmapdataPersistantWrapper::ALIAS;
    // Three bytes come before the alias text: the object marker, the traits header and the alias
    // length. After it come one flag byte, three 32-bit numbers (width, height, byte count) and
    // two pixels of four bytes, which makes 1 + 12 + 8. The one-byte length holds while the alias
    // is shorter than 64 bytes.
    const std::size_t body = 3 + alias.size();
    ASSERT_EQ(bytes.size(), body + 1 + 12 + 8);
    // The numbers are big-endian: 2, 1 and 8. Pixel bytes come out in the order of the setPixel
    // argument, so 0x80112233 is stored as 80 11 22 33.
    EXPECT_EQ(Bytes(bytes.begin() + static_cast<long>(body), bytes.end()),
              (Bytes{1, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 8, 0x80, 0x11, 0x22, 0x33, 0xff, 0x44, 0x55, 0x66}));
    Value read;
    ASSERT_TRUE(Amf3Reader::read(bytes, read));
    auto wrapper = read.as<BitmapdataPersistantWrapper>();
    ASSERT_NE(wrapper, nullptr);
    ASSERT_NE(wrapper->bitmapdata, nullptr);
    EXPECT_EQ(wrapper->bitmapdata->rgba, picture->rgba);
    // A wrapper without a picture must stay storable and come back with a null picture, not fail.
    EXPECT_EQ(roundTrip(Value(std::make_shared<BitmapdataPersistantWrapper>()))
                  .as<BitmapdataPersistantWrapper>()
                  ->bitmapdata,
              nullptr);
}

TEST_F(Amf3Test, ValuesItCannotStoreAreRefused) {
    // Has no alias, so the writer has no name to store it under. It sits inside a list to show
    // that a failure deep in a value fails the whole write.
    struct Unregistered {};
    Bytes out;
    std::string error;
    EXPECT_FALSE(Amf3Writer::write(Value::list({Value(std::make_shared<Unregistered>())}), out, &error));
    EXPECT_FALSE(error.empty());
    auto bad = std::make_shared<platform::PixelBuffer>(2, 2);
    // The pixel data no longer matches the 2 x 2 size, and the writer has to notice before storing
    // a picture the reader would refuse.
    bad->rgba.resize(3);
    EXPECT_FALSE(Amf3Writer::write(Value(std::make_shared<BitmapdataPersistantWrapper>(bad)), out));
    // Ends as 101 lists inside one another: the empty one and 100 around it.
    Value deep = Value::list();
    for (int i = 0; i < 100; ++i) {
        deep = Value::list({deep});
    }
    EXPECT_FALSE(Amf3Writer::write(deep, out)) << "deeper than a reader takes";
}

TEST_F(Amf3Test, EveryTruncationOfAValidFileReadsAsNone) {
    // Mixes a record, a text, a double and a picture so that the cuts fall inside different kinds
    // of data.
    Value sample = Value::list({Value::record({{"pid", "chips_3"}, {"retry", 2}, {"amount", 1.5e12}}), "tail",
                                Value(std::make_shared<BitmapdataPersistantWrapper>(
                                    std::make_shared<platform::PixelBuffer>(3, 2, 0xff00ff00)))});
    const Bytes full = encode(sample);
    for (std::size_t cut = 0; cut < full.size(); ++cut) {
        // Starts as a text, so isNone below proves that a failed read clears the result and does
        // not leave the old value or a half-read one.
        Value out = "not none";
        EXPECT_FALSE(Amf3Reader::read(Bytes(full.begin(), full.begin() + static_cast<long>(cut)), out))
            << cut;
        EXPECT_TRUE(out.isNone());
    }
}

TEST_F(Amf3Test, HostileInputIsRefusedWithoutCrashOrHugeAllocation) {
    const std::string alias = BitmapdataPersistantWrapper::ALIAS;
    // Builds a picture object by hand with free choice of its three numbers, which the writer
    // would not let through when they disagree.
    auto picture = [&](std::int32_t w, std::int32_t h, std::int32_t count) {
        Bytes b{0x0a, 0x07, static_cast<std::uint8_t>(alias.size() * 2 + 1)};
        b.insert(b.end(), alias.begin(), alias.end());
        // The flag that says a picture follows.
        b.push_back(1);
        for (std::int32_t v : {w, h, count}) {
            for (int shift = 24; shift >= 0; shift -= 8) {
                b.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> shift));
            }
        }
        // Adds 64 zero bytes as pixels, exactly enough for 4 x 4 x 4. The count of 60 is then
        // wrong by itself, and not because data is lacking.
        b.resize(b.size() + 64);
        return b;
    };
    Bytes deep;
    for (int i = 0; i < 200; ++i) {
        // One array level: marker, a count of one item, and the empty name that ends the named
        // entries. The null pushed after the loop is the innermost item.
        deep.insert(deep.end(), {0x09, 0x03, 0x01});
    }
    deep.push_back(0x01);
    // Counts are chosen to be huge against a few bytes of data: bf ff ff ff announces 134217727
    // array items. For the picture over the cap, 65536 x 65536 x 4 is 2^34, which is 0 in 32 bits,
    // so its count of 0 would match a product that wrapped. The size -4 x -4 x 4 gives 64 and
    // would pass a check of the product alone. The array holding itself has an item that refers to
    // object 0, the array being read.
    struct Case {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"unknown marker", {0x20}},
        {"dictionary", {0x11, 0x01, 0x00}},
        {"text longer than the data", {0x06, 0xff, 0xff, 0xff, 0xff, 'a'}},
        {"text reference out of range", {0x06, 0x02}},
        {"array count larger than the data", {0x09, 0xbf, 0xff, 0xff, 0xff, 0x01}},
        {"object reference out of range", {0x09, 0x06}},
        {"array holding itself", {0x09, 0x03, 0x01, 0x09, 0x00}},
        {"traits reference out of range", {0x0a, 0x05}},
        {"sealed member count larger than the data", {0x0a, 0xbf, 0xff, 0xff, 0xf3, 0x01}},
        {"externalisable of an unknown class", {0x0a, 0x07, 0x07, 'a', 'b', 'c', 0x00}},
        {"nesting too deep", deep},
        {"vector count larger than the data", {0x0f, 0xbf, 0xff, 0xff, 0xff, 0x00, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"picture count not width x height x 4", picture(4, 4, 60)},
        {"picture of negative size", picture(-4, -4, 64)},
        {"picture over the cap", picture(65536, 65536, 0)},
        {"picture pixels cut short", picture(100, 100, 40000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        Value out;
        EXPECT_FALSE(Amf3Reader::read(c.bytes, out, &error));
        EXPECT_FALSE(error.empty());
    }
    // Two valid inputs close the test, so a reader that refused everything would fail it. In the
    // vector, 0x05 is a count of two and the values are 1 and -1.
    EXPECT_TRUE(decodes({0x09, 0x01, 0x01})) << "an empty array is fine";
    EXPECT_TRUE(decodes({0x0d, 0x05, 0x00, 0, 0, 0, 1, 0xff, 0xff, 0xff, 0xff})) << "a vector of two ints";
}

using testsupport::appendU29;

// A dense array of `first` followed by `repeats` copies of `repeat`.
Bytes arrayOf(const Bytes& first, const Bytes& repeat, std::uint32_t repeats) {
    Bytes b{amf3::ARRAY};
    // The count includes `first`: three repeats give four items, and the header is 4 * 2 + 1 = 9.
    appendU29(b, ((repeats + 1) << 1) | 1);
    b.push_back(0x01);  // no named entries
    b.insert(b.end(), first.begin(), first.end());
    for (std::uint32_t i = 0; i < repeats; ++i) {
        b.insert(b.end(), repeat.begin(), repeat.end());
    }
    return b;
}

TEST_F(Amf3Test, WhatReferencesCopyCountsAgainstTheTextCap) {
    // About 1 MiB of file each, which would make the reader hold some 2 GB of copies.
    const std::string mib(1u << 20, 'x');
    // The XML text is written inline once. Its references cost two bytes in the file but would
    // cost 1 MiB of text in memory if copied.
    Bytes xml{amf3::XML};
    appendU29(xml, (static_cast<std::uint32_t>(mib.size()) << 1) | 1);
    xml.insert(xml.end(), mib.begin(), mib.end());
    const Bytes xmlReference{amf3::XML, 0x02};  // object 1: the XML (object 0 is the array)
    // 0x13 has the two inline bits set and a member count of 1 in the bits above the lowest four.
    // The member's name is the 1 MiB text, so a record that reuses these traits has that name as a
    // key again.
    Bytes traits{amf3::OBJECT, 0x13, 0x01};     // inline traits, one sealed member, anonymous
    appendU29(traits, (static_cast<std::uint32_t>(mib.size()) << 1) | 1);
    traits.insert(traits.end(), mib.begin(), mib.end());
    traits.push_back(amf3::NULL_MARKER);
    const Bytes traitsReference{amf3::OBJECT, 0x01, amf3::NULL_MARKER};  // traits 0, the member's value
    struct Case {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"2000 references to 1 MiB of XML", arrayOf(xml, xmlReference, 2000)},
        {"2048 records named by the traits of one 1 MiB member", arrayOf(traits, traitsReference, 2048)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        Value out;
        EXPECT_FALSE(Amf3Reader::read(c.bytes, out, &error));
        // The exact message matters: another refusal, such as a malformed header, would also make
        // read return false and hide a cap that does not work.
        EXPECT_EQ(error, "too much text");
    }
    // A few references to the same text stay well inside the cap and read back.
    Value few;
    ASSERT_TRUE(Amf3Reader::read(arrayOf(xml, xmlReference, 3), few));
    EXPECT_EQ(few.size(), 4u);
    EXPECT_EQ(few[3].asText(), mib);
    ASSERT_TRUE(Amf3Reader::read(arrayOf(traits, traitsReference, 3), few));
    EXPECT_TRUE(few[3].has(mib));
}

TEST_F(Amf3Test, AValueThatHoldsItselfIsRefusedAndSharedOnesReadBack) {
    Value record = Value::record({{"pid", "chips_3"}});
    record.set("self", record);
    Value list = Value::list({1});
    // Copies of a Value share the list behind it, so the record pushed here leads back to the same
    // list. This cycle takes two steps, while the record above holds itself directly.
    list.asList()->push_back(Value::record({{"back", list}}));
    for (const Value* cyclic : {&record, &list}) {
        Bytes out;
        std::string error;
        EXPECT_FALSE(Amf3Writer::write(*cyclic, out, &error));
        EXPECT_EQ(error, "a list or record that holds itself cannot be stored");
    }
    record.set("self", Value());  // end the cycles, which would leak
    list.asList()->clear();

    // The same record twice, side by side, is written by reference and reads back as one.
    const Value shared = Value::record({{"pid", "chips_3"}});
    // The shared record appears at two depths. A writer that refused whatever it had met before,
    // and not just what it is still inside of, would fail here.
    const Value back = roundTrip(Value::list({shared, Value::list({shared}), shared}));
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[0]["pid"].asText(), "chips_3");
    // Compares the pointers, so two equal but separate records would not pass.
    EXPECT_EQ(back[0].asRecord(), back[2].asRecord());
    EXPECT_EQ(back[1][0].asRecord(), back[0].asRecord());
}

}  // namespace
