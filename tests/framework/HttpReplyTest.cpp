#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/Record.h"
#include "framework/core/service/HttpReply.h"

using framework::HttpReply;
using framework::Value;

namespace {

// One reading gives every reader its form: JSON (with and without exact big integers, and a top-level
// object's member order) or, for a reply that begins with markup, an XML document.
TEST(HttpReply, OneReadingServesEveryFormOfTheReply) {
    struct Case {
        const char* text;
        bool json;
        bool xml;
        std::vector<std::string> members;
    } cases[] = {
        {R"({"b":{"z":1,"y":2},"a":[{"x":1}],"b":3})", true, false, {"b", "a"}},  // nested names left out
        {"0", true, false, {}},
        {"[1,2]", true, false, {}},
        {"\xef\xbb\xbf  \n<list><item/></list>", false, true, {}},
        {"<a/><b/>", false, true, {}},
        {"<list><item></list", false, false, {}},
        {"not json", false, false, {}},
        {"", false, false, {}},
        {R"({"a":1,"b":)", false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const HttpReply reply{std::string(c.text)};
        EXPECT_FALSE(reply.isRead());
        reply.read();
        EXPECT_EQ(reply.json().has_value(), c.json);
        EXPECT_EQ(reply.xml() != nullptr, c.xml);
        EXPECT_EQ(reply.memberOrder(), c.members);
    }

    const HttpReply ids{std::string(R"({"id":9007199254740993,"small":12})")};
    EXPECT_EQ((*ids.json())["id"].asNumber(), 9007199254740992.0);
    EXPECT_EQ((*ids.jsonWithExactIntegers())["id"].asText(), "9007199254740993");
    EXPECT_EQ((*ids.jsonWithExactIntegers())["small"].asNumber(), 12);
    const HttpReply plain{std::string(R"({"id":12})")};
    EXPECT_EQ(&plain.jsonWithExactIntegers(), &plain.json()) << "no second reading without big integers";
}

// Nesting is bounded while the reply is read, and a long list of small records reads in one pass over the
// text (the library's filtering parser went over the whole list again after each record: a 3 MB login reply
// of small records held its reading for minutes).
TEST(HttpReply, NestingIsBoundedAndAListOfManySmallRecordsReadsInOnePass) {
    const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    const HttpReply deepest{nested(65)};
    deepest.read();
    EXPECT_TRUE(deepest.json().has_value()) << "65 levels read";
    const HttpReply tooDeep{R"({"a":)" + nested(70) + "}"};
    tooDeep.read();
    EXPECT_FALSE(tooDeep.json().has_value());
    EXPECT_TRUE(tooDeep.memberOrder().empty());

    constexpr int kRecords = 100000;
    std::string text = R"({"uid":1,"padding":[)";
    for (int i = 0; i < kRecords; ++i) {
        text += (i ? ",{\"id\":" : "{\"id\":") + std::to_string(i) + R"(,"n":"seat","v":1.5})";
    }
    text += R"(],"nick":"Ann"})";
    const HttpReply reply{std::move(text)};
    reply.read();
    ASSERT_TRUE(reply.json().has_value());
    EXPECT_EQ((*reply.json())["padding"].size(), static_cast<std::size_t>(kRecords));
    EXPECT_EQ(reply.memberOrder(), (std::vector<std::string>{"uid", "padding", "nick"}));
}

}  // namespace
