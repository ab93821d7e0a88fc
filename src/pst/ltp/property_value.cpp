/*
 * Converts between a property's stored bytes and C++ values. Each reader first matches the type
 * code, then the scalar readers check the byte count before decoding little-endian data; a
 * mismatch in either raises a Corrupt error. Multi-valued data is first cut by elements() into
 * single values of the base type, which the same readers then decode. The functions at the end go
 * the other way and lay out bytes that the readers accept.
 */
#include "pst/ltp/property_value.h"

#include <cstring>

#include "pst/error.h"
#include "pst/util/little_endian.h"
#include "pst/util/text.h"

namespace pst::ltp {

namespace {

using util::hex;

// Every property is read by what it means (a subject is a string): a stored value of another
// type is a damaged file, not a caller's mistake.
[[noreturn]] void wrongType(PropType type, const char* wanted) {
    throw Error(Status::Corrupt, "The file is damaged: a property of type " + hex(type) + " where " + wanted + " belongs");
}

// Sets only a lower bound: surplus bytes pass and are ignored by the scalar readers. It has to run
// before them, since they index the raw bytes directly.
void requireSize(const PropertyValue& value, std::size_t size) {
    if (value.bytes.size() < size) {
        throw Error(Status::Corrupt, "The file is damaged: a property of type " + hex(value.type) + " holds " +
                                         std::to_string(value.bytes.size()) + " bytes, too few for its type");
    }
}

}  // namespace

// Only NULs at the end go; one between other characters stays in the text.
std::string PropertyValue::asString() const {
    std::string text = storedText();
    while (!text.empty() && text.back() == '\0') text.pop_back();
    return text;
}

std::string PropertyValue::storedText() const {
    if (type == kPtUnicode) return util::utf16leToUtf8(bytes);
    if (type == kPtString8) return util::cp1252ToUtf8(bytes);
    wrongType(type, "a string");
}

std::int32_t PropertyValue::asInt32() const {
    switch (type) {
    case kPtBool: requireSize(*this, 1); return bytes[0] != 0 ? 1 : 0;
    // The cast through int16_t carries the sign: stored FF FF gives -1, not 65535.
    case kPtInt16: requireSize(*this, 2); return static_cast<std::int16_t>(util::le16(bytes.data()));
    case kPtInt32:
    case kPtError: requireSize(*this, 4); return static_cast<std::int32_t>(util::le32(bytes.data()));
    default: wrongType(type, "a 32-bit integer");
    }
}

std::int64_t PropertyValue::asInt64() const {
    switch (type) {
    case kPtInt64:
    case kPtSysTime:
    case kPtCurrency: requireSize(*this, 8); return static_cast<std::int64_t>(util::le64(bytes.data()));
    case kPtBool:
    case kPtInt16:
    case kPtInt32:
    // The narrower types widen from a signed 32-bit result, so negative values stay negative.
    case kPtError: return asInt32();
    default: wrongType(type, "a 64-bit integer or time");
    }
}

bool PropertyValue::asBool() const {
    // This list is narrower than the one asInt32() takes: an error code is refused here although
    // it would convert.
    if (type != kPtBool && type != kPtInt16 && type != kPtInt32) wrongType(type, "a boolean");
    return asInt32() != 0;
}

double PropertyValue::asDouble() const {
    if (type == kPtFloat) {
        requireSize(*this, 4);
        const std::uint32_t raw = util::le32(bytes.data());
        float value;
        // Copies the bit pattern as it is; a cast would convert the integer's numeric value
        // instead.
        std::memcpy(&value, &raw, sizeof value);
        return value;
    }
    if (type == kPtDouble || type == kPtAppTime) {
        requireSize(*this, 8);
        const std::uint64_t raw = util::le64(bytes.data());
        double value;
        std::memcpy(&value, &raw, sizeof value);
        return value;
    }
    wrongType(type, "a floating-point number");
}

// Fixed-size elements are stored back to back; variable-size ones behind a count and a table of
// offsets from the start of the value.
std::vector<PropertyValue> PropertyValue::elements() const {
    if (!isMultiValued(type)) wrongType(type, "multi-valued");
    const PropType base = baseType(type);
    std::vector<PropertyValue> out;
    if (const std::size_t size = fixedSize(base); size != 0) {
        // Rounds the length up to the next whole element, so the check must fail and reports the
        // real size: 10 bytes of 4-byte elements ask for 10 + 4 - 2 = 12.
        if (bytes.size() % size != 0) requireSize(*this, bytes.size() + size - bytes.size() % size);
        for (std::size_t at = 0; at < bytes.size(); at += size) {
            out.push_back({base, {bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                  bytes.begin() + static_cast<std::ptrdiff_t>(at + size)}});
        }
        return out;
    }
    if (!isVariableSize(base)) wrongType(type, "a multi-valued type this engine knows");
    if (bytes.empty()) return out;
    const std::span<const std::uint8_t> all(bytes);
    const std::size_t count = util::readU32(all, 0, "the count of a multi-valued property");
    // Bounds count by the bytes present before it sizes the reservation and drives the offset
    // reads below.
    util::requireRange(all, 4, count * 4, "the offsets of a multi-valued property");
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t begin = util::le32(all.data() + 4 + 4 * i);
        // An element ends where the next begins, the last at the end of the value. With two
        // offsets, 12 and 15, in 20 bytes, the elements are 12 to 15 and 15 to 20.
        const std::size_t end = i + 1 < count ? util::le32(all.data() + 8 + 4 * i) : all.size();
        // Offsets may not point into the count or the table, nor run backwards; equal ones give an
        // empty element.
        if (begin < 4 + 4 * count || end < begin || end > all.size()) {
            throw Error(Status::Corrupt, "The file is damaged: a multi-valued property has an element outside its value");
        }
        out.push_back({base, {all.begin() + static_cast<std::ptrdiff_t>(begin), all.begin() + static_cast<std::ptrdiff_t>(end)}});
    }
    return out;
}

std::vector<std::string> PropertyValue::asStrings() const {
    std::vector<std::string> out;
    for (const auto& element : elements()) out.push_back(element.asString());
    return out;
}

PropertyValue int32Value(std::int32_t value) {
    PropertyValue out{kPtInt32, {}};
    // The unsigned cast keeps the two's complement bits, so -2 is stored as FE FF FF FF.
    util::appendLe(out.bytes, static_cast<std::uint32_t>(value), 4);
    return out;
}

PropertyValue boolValue(bool value) { return {kPtBool, {static_cast<std::uint8_t>(value ? 1 : 0)}}; }

PropertyValue int64Value(PropType type, std::int64_t value) {
    PropertyValue out{type, {}};
    util::appendLe(out.bytes, static_cast<std::uint64_t>(value), 8);
    return out;
}

PropertyValue unicodeValue(std::string_view utf8) { return {kPtUnicode, util::utf8ToUtf16le(utf8)}; }

PropertyValue binaryValue(std::span<const std::uint8_t> bytes) {
    return {kPtBinary, {bytes.begin(), bytes.end()}};
}

}  // namespace pst::ltp
