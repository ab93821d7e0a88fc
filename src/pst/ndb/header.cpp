#include "pst/ndb/header.h"

#include "pst/error.h"
#include "pst/ndb/crc.h"
#include "pst/util/little_endian.h"

namespace pst::ndb {

namespace {

using util::le16;
using util::le32;
using util::le64;

constexpr std::size_t kAnsiHeaderSize = 512;
constexpr std::size_t kUnicodeHeaderSize = 564;
constexpr std::size_t kPartialCrcStart = 8;
constexpr std::size_t kPartialCrcLength = 471;
constexpr std::size_t kFullCrcLength = 516;
constexpr std::uint16_t kVersionLargePages = 36;  // 4 KiB pages (recent offline stores)

[[noreturn]] void damagedHeader(const char* detail) {
    throw Error(Status::Corrupt,
                std::string("The file is damaged: the header fails its check (") + detail + ")");
}

void checkCrc(std::span<const std::uint8_t> bytes, std::size_t length, std::size_t at,
              const char* which) {
    const std::uint32_t stored = le32(bytes.data() + at);
    if (crc32(bytes.subspan(kPartialCrcStart, length)) != stored) damagedHeader(which);
}

void readRootAnsi(const std::uint8_t* p, Header& h) {
    h.fileEof = le32(p + 168);
    h.lastAMap = le32(p + 172);
    h.amapFree = le32(p + 176);
    h.pmapFree = le32(p + 180);
    h.nbtRoot = {le32(p + 184), le32(p + 188)};
    h.bbtRoot = {le32(p + 192), le32(p + 196)};
    h.amapValid = p[200];
}

void readRootUnicode(const std::uint8_t* p, Header& h) {
    h.fileEof = le64(p + 184);
    h.lastAMap = le64(p + 192);
    h.amapFree = le64(p + 200);
    h.pmapFree = le64(p + 208);
    h.nbtRoot = {le64(p + 216), le64(p + 224)};
    h.bbtRoot = {le64(p + 232), le64(p + 240)};
    h.amapValid = p[248];
}

Header parseAnsi(std::span<const std::uint8_t> bytes, Header h) {
    const std::uint8_t* p = bytes.data();
    checkCrc(bytes, kPartialCrcLength, 4, "its CRC does not match");
    h.nextBid = le32(p + 24);
    h.nextPageBid = le32(p + 28);
    h.unique = le32(p + 32);
    for (std::size_t i = 0; i < h.nextNid.size(); ++i) h.nextNid[i] = le32(p + 36 + 4 * i);
    readRootAnsi(p, h);
    h.cryptMethod = p[461];
    return h;
}

Header parseUnicode(std::span<const std::uint8_t> bytes, Header h) {
    const std::uint8_t* p = bytes.data();
    checkCrc(bytes, kPartialCrcLength, 4, "its first CRC does not match");
    checkCrc(bytes, kFullCrcLength, 524, "its second CRC does not match");
    h.nextPageBid = le64(p + 32);
    h.unique = le32(p + 40);
    for (std::size_t i = 0; i < h.nextNid.size(); ++i) h.nextNid[i] = le32(p + 44 + 4 * i);
    readRootUnicode(p, h);
    h.cryptMethod = p[513];
    h.nextBid = le64(p + 516);
    return h;
}

}  // namespace

Header parseHeader(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < kAnsiHeaderSize || le32(bytes.data()) != kHeaderMagic) {
        throw Error(Status::NotPst, "The file is not a PST file");
    }
    Header h;
    const std::uint16_t client = le16(bytes.data() + 8);
    if (client != kMagicClientPst && client != kMagicClientOst) {
        throw Error(Status::NotPst, "The file is not a PST file (it is another kind of personal store)");
    }
    h.ost = client == kMagicClientOst;
    h.version = le16(bytes.data() + 10);
    h.clientVersion = le16(bytes.data() + 12);
    h.platformCreate = bytes[14];
    h.platformAccess = bytes[15];

    if (h.version == 14 || h.version == 15) {
        h.unicode = false;
        h = parseAnsi(bytes, h);
    } else if (h.version == 21 || h.version == 23 || h.version == kVersionLargePages) {
        if (bytes.size() < kUnicodeHeaderSize) damagedHeader("it is cut short");
        h.unicode = true;
        h.largePages = h.version == kVersionLargePages;
        h = parseUnicode(bytes, h);
    } else {
        throw Error(Status::NotPst, "The file is not a PST file (unknown format version " +
                                        std::to_string(h.version) + ")");
    }

    if (h.cryptMethod > 2) {
        throw Error(Status::Unsupported, "The file uses an unknown block encoding (" +
                                             util::hex(h.cryptMethod) + ")");
    }
    return h;
}

}  // namespace pst::ndb
