#include "pst/ndb/file_reader.h"

#include <cerrno>
#include <cstring>

#include "pst/error.h"
#include "pst/util/little_endian.h"
#include "pst/util/utf8_path.h"

namespace pst::ndb {

FileReader::FileReader(const std::filesystem::path& path) {
    if (!file_.openForReading(path)) {
        const util::SystemError error = util::lastSystemError();
        throw Error(error.notFound ? Status::NotFound : Status::Io, "Cannot open " + util::utf8Of(path) + ": " + error.text);
    }
    if (!file_.isRegularFile()) {
        file_.close();
        throw Error(Status::Io, "Cannot open " + util::utf8Of(path) + ": it is not a regular file");
    }
    size_ = file_.size();
}

FileReader::~FileReader() = default;

void FileReader::read(std::uint64_t offset, std::span<std::uint8_t> out) const {
    if (offset > size_ || out.size() > size_ - offset) {
        throw Error(Status::Corrupt, "The file is damaged or incomplete: it ends at " +
                                         util::hex(size_) + " but a structure lies at " +
                                         util::hex(offset) + " to " + util::hex(offset + out.size()));
    }
    std::size_t done = 0;
    while (done < out.size()) {
        const std::int64_t got = file_.readAt(offset + done, out.subspan(done));
        if (got <= 0) {
            // A file that ends early (it shrank since it was opened) fails as a device error would.
            const std::string reason = got < 0 ? util::lastSystemError().text : std::strerror(EIO);
            throw Error(Status::Io, "Reading the file at " + util::hex(offset + done) + " failed: " + reason);
        }
        done += static_cast<std::size_t>(got);
    }
}

}  // namespace pst::ndb
