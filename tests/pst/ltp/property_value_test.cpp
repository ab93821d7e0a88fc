#include "pst/ltp/property_value.h"

#include <gtest/gtest.h>

#include <functional>

#include "pst/error.h"

namespace pst::ltp {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(PropertyValue, ReadsFixedTypes) {
    EXPECT_EQ((PropertyValue{kPtInt16, {0xFE, 0xFF}}).asInt32(), -2);
    EXPECT_EQ((PropertyValue{kPtInt32, {0x78, 0x56, 0x34, 0x12}}).asInt32(), 0x12345678);
    EXPECT_EQ((PropertyValue{kPtInt32, {0xFF, 0xFF, 0xFF, 0xFF}}).asInt64(), -1);
    EXPECT_EQ((PropertyValue{kPtSysTime, {1, 2, 3, 4, 5, 6, 7, 8}}).asInt64(), 0x0807060504030201);
    EXPECT_TRUE((PropertyValue{kPtBool, {1}}).asBool());
    EXPECT_FALSE((PropertyValue{kPtBool, {0}}).asBool());
    EXPECT_DOUBLE_EQ((PropertyValue{kPtDouble, {0, 0, 0, 0, 0, 0, 0xF8, 0x3F}}).asDouble(), 1.5);
    EXPECT_FLOAT_EQ(static_cast<float>((PropertyValue{kPtFloat, {0, 0, 0xC0, 0x3F}}).asDouble()), 1.5f);
}

TEST(PropertyValue, ReadsStringsOfBothKinds) {
    // "€é" and U+1F600 (a surrogate pair) in UTF-16LE; an unpaired surrogate becomes U+FFFD.
    EXPECT_EQ((PropertyValue{kPtUnicode, {0xAC, 0x20, 0xE9, 0x00, 0x3D, 0xD8, 0x00, 0xDE}}).asString(),
              "\u20AC\u00E9\U0001F600");
    EXPECT_EQ((PropertyValue{kPtUnicode, {0x3D, 0xD8, 'a', 0}}).asString(), "\uFFFDa");
    EXPECT_EQ((PropertyValue{kPtString8, {0x80, 'a', 0xE9}}).asString(), "\u20ACa\u00E9");  // code page 1252
}

// Some writers store the terminator inside the value: the text ends before it (and before any
// further NULs), while a copy that converts the string keeps every character as stored.
TEST(PropertyValue, TextEndsBeforeAStoredTerminator) {
    const struct {
        PropertyValue value;
        std::string text;
        std::string stored;
    } cases[] = {
        {{kPtUnicode, {'A', 0, 'n', 0, 0, 0}}, "An", std::string("An\0", 3)},
        {{kPtUnicode, {'A', 0, 0, 0, 0, 0}}, "A", std::string("A\0\0", 3)},
        {{kPtUnicode, {0, 0, 'b', 0}}, std::string("\0b", 2), std::string("\0b", 2)},  // only trailing ones
        {{kPtString8, {'A', 'n', 0}}, "An", std::string("An\0", 3)},
        {{kPtString8, {0}}, "", std::string("\0", 1)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.value.asString(), c.text) << c.stored;
        EXPECT_EQ(c.value.storedText(), c.stored);
    }
    const PropertyValue strings{kPtMultiValued | kPtString8, {2, 0, 0, 0, 12, 0, 0, 0, 15, 0, 0, 0, 'a', 'b', 0, 'c', 0}};
    EXPECT_EQ(strings.asStrings(), (std::vector<std::string>{"ab", "c"}));
}

TEST(PropertyValue, IsBuiltAsStored) {
    EXPECT_EQ(int32Value(-2).bytes, (Bytes{0xFE, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(int32Value(-2).asInt32(), -2);
    EXPECT_EQ(int64Value(kPtSysTime, 0x0807060504030201).bytes, (Bytes{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(int64Value(kPtSysTime, 0x0807060504030201).type, kPtSysTime);
    EXPECT_EQ(boolValue(true).bytes, Bytes{1});
    EXPECT_EQ(unicodeValue("\u20AC\U0001F600").bytes, (Bytes{0xAC, 0x20, 0x3D, 0xD8, 0x00, 0xDE}));
    EXPECT_EQ(binaryValue(Bytes{9, 8}).type, kPtBinary);
}

// A stored value of the wrong type, or of an unknown one, is damage like too few bytes.
TEST(PropertyValue, RefusesTheWrongTypeOrTooFewBytesAsDamage) {
    const std::vector<std::function<void()>> reads = {
        [] { (void)(PropertyValue{kPtBinary, {1, 2}}).asString(); },
        [] { (void)(PropertyValue{0x00AA, {'a', 0}}).asString(); },
        [] { (void)(PropertyValue{kPtUnicode, {}}).asInt32(); },
        [] { (void)(PropertyValue{kPtInt32, {1, 2}}).asInt32(); },
        [] { (void)(PropertyValue{kPtSysTime, {1, 2, 3}}).asInt64(); },
        [] { (void)(PropertyValue{kPtInt32, {1, 2, 3, 4}}).elements(); },
    };
    for (std::size_t i = 0; i < reads.size(); ++i) {
        try {
            reads[i]();
            ADD_FAILURE() << "read " << i << " accepted";
        } catch (const Error& e) {
            EXPECT_EQ(e.status(), Status::Corrupt) << i << ": " << e.what();
            EXPECT_EQ(std::string(e.what()).rfind("The file is damaged: ", 0), 0u) << e.what();
        }
    }
}

TEST(PropertyValue, SplitsMultiValuedTypes) {
    const PropertyValue ints{kPtMultiValued | kPtInt32, {1, 0, 0, 0, 2, 0, 0, 0}};
    const auto elements = ints.elements();
    ASSERT_EQ(elements.size(), 2u);
    EXPECT_EQ(elements[1].type, kPtInt32);
    EXPECT_EQ(elements[1].asInt32(), 2);

    // Count, offsets from the start of the value, then the strings back to back.
    const PropertyValue strings{kPtMultiValued | kPtUnicode,
                                {2, 0, 0, 0, 12, 0, 0, 0, 16, 0, 0, 0, 'a', 0, 'b', 0, 'c', 0}};
    EXPECT_EQ(strings.asStrings(), (std::vector<std::string>{"ab", "c"}));
    EXPECT_TRUE((PropertyValue{kPtMultiValued | kPtBinary, {}}).elements().empty());
}

TEST(PropertyValue, RefusesDamagedMultiValuedValues) {
    const std::vector<Bytes> damaged = {
        {2, 0, 0, 0, 12, 0, 0, 0},                            // offsets cut short
        {0xFF, 0xFF, 0xFF, 0xFF, 8, 0, 0, 0},                  // a count far beyond the value
        {2, 0, 0, 0, 14, 0, 0, 0, 12, 0, 0, 0, 'a', 0, 'b', 0},  // offsets going backwards
        {1, 0, 0, 0, 40, 0, 0, 0, 'a', 0},                     // an offset beyond the value
        {1, 0, 0, 0, 2, 0, 0, 0, 'a', 0},                      // an offset into the offsets
    };
    for (const auto& bytes : damaged) {
        try {
            PropertyValue{kPtMultiValued | kPtUnicode, bytes}.elements();
            ADD_FAILURE() << "accepted " << bytes.size() << " bytes";
        } catch (const Error& e) {
            EXPECT_EQ(e.status(), Status::Corrupt);
        }
    }
    EXPECT_THROW((PropertyValue{kPtMultiValued | kPtInt64, {1, 2, 3}}).elements(), Error);
}

}  // namespace
}  // namespace pst::ltp
