#pragma once
// One property value as the LTP stores it, with readers for the common types.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pst::ltp {

using PropId = std::uint16_t;
using PropType = std::uint16_t;

// PT_* codes.
inline constexpr PropType kPtInt16 = 0x0002;
inline constexpr PropType kPtInt32 = 0x0003;
inline constexpr PropType kPtFloat = 0x0004;
inline constexpr PropType kPtDouble = 0x0005;
inline constexpr PropType kPtCurrency = 0x0006;
inline constexpr PropType kPtAppTime = 0x0007;
inline constexpr PropType kPtError = 0x000A;
inline constexpr PropType kPtBool = 0x000B;
inline constexpr PropType kPtObject = 0x000D;
inline constexpr PropType kPtInt64 = 0x0014;
inline constexpr PropType kPtString8 = 0x001E;
inline constexpr PropType kPtUnicode = 0x001F;
inline constexpr PropType kPtSysTime = 0x0040;
inline constexpr PropType kPtGuid = 0x0048;
inline constexpr PropType kPtServerId = 0x00FB;
inline constexpr PropType kPtRestriction = 0x00FD;
inline constexpr PropType kPtRuleAction = 0x00FE;
inline constexpr PropType kPtBinary = 0x0102;
inline constexpr PropType kPtMultiValued = 0x1000;

constexpr bool isMultiValued(PropType type) { return (type & kPtMultiValued) != 0; }
constexpr PropType baseType(PropType type) { return type & static_cast<PropType>(~kPtMultiValued); }

// Bytes of a fixed-size type (0 for variable-size types and unknown codes). Both are asked for
// every property of every item, so they live here, where a caller's loop can take them in.
constexpr std::size_t fixedSize(PropType type) {
    switch (type) {
    case kPtBool: return 1;
    case kPtInt16: return 2;
    case kPtInt32:
    case kPtFloat:
    case kPtError: return 4;
    case kPtDouble:
    case kPtCurrency:
    case kPtAppTime:
    case kPtInt64:
    case kPtSysTime: return 8;
    case kPtGuid: return 16;
    default: return 0;
    }
}

// Whether a base type's values are runs of bytes of their own length.
constexpr bool isVariableSize(PropType base) {
    return base == kPtString8 || base == kPtUnicode || base == kPtBinary || base == kPtServerId ||
           base == kPtObject;
}

// Whether a stored type code is one of the format's property types (single or multi-valued).
constexpr bool isKnownType(PropType type) {
    constexpr PropType kPtNull = 0x0001;
    const PropType base = baseType(type);
    return fixedSize(base) != 0 || isVariableSize(base) || base == kPtNull || base == kPtRestriction ||
           base == kPtRuleAction;
}

struct PropertyValue {
    PropType type = 0;
    std::vector<std::uint8_t> bytes;  // the value as stored: fixed types little-endian, variable
                                      // types their bytes, multi-valued types their stored form

    // Each reader throws pst::Error(InvalidArgument) when the value is not of a fitting type or
    // its bytes are too short for it.
    // The text of a string, in UTF-8: from UTF-16LE (0x1F) or from code page 1252 (0x1E). Some
    // writers store the terminating NUL inside the value; no reader shows it, so trailing NULs
    // are no part of the text that is shown, compared and matched.
    std::string asString() const;
    // Every character as stored, trailing NULs included: for a copy that converts a string
    // between the two kinds and keeps it as it was.
    std::string storedText() const;
    std::int32_t asInt32() const;  // also int16 and bool
    std::int64_t asInt64() const;  // also systime (FILETIME), currency and the 32-bit types
    bool asBool() const;
    double asDouble() const;       // float, double and apptime

    // Multi-valued types: the elements, each as a value of the base type.
    std::vector<PropertyValue> elements() const;
    std::vector<std::string> asStrings() const;  // PT_MV_STRING8 / PT_MV_UNICODE
};

// Values laid out as they are stored, from what they hold.
PropertyValue int32Value(std::int32_t value);
PropertyValue boolValue(bool value);
PropertyValue int64Value(PropType type, std::int64_t value);  // Int64, SysTime or Currency
PropertyValue unicodeValue(std::string_view utf8);             // PT_UNICODE: UTF-16LE
PropertyValue binaryValue(std::span<const std::uint8_t> bytes);

}  // namespace pst::ltp
