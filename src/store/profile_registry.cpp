#include "store/profile_registry.h"

#include "pst/util/environment.h"
#include "pst/util/utf8_path.h"
#include "store/store_error.h"
#include "store/user_config_folder.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

namespace store {
namespace {

namespace fs = std::filesystem;

constexpr const char* kDefaultProfile = "Outlook";
constexpr const char* kExtension = ".profile";
constexpr const char* kPreferredFile = "preferred";

StoreError RegistryError(const std::string& what) {
    return StoreError(pst::Status::Io, what);
}

// Profile names become file names: anything but letters, digits, space, '.', '_' and '-' is
// written as %XX so that no name can leave the folder or clash with another.
std::string EncodeName(const std::string& name) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == ' ' || c == '_' || c == '-' ||
                           (c == '.' && !out.empty());
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::string DecodeName(const std::string& encoded) {
    std::string out;
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        if (encoded[i] == '%' && i + 2 < encoded.size()) {
            const int high = HexDigit(encoded[i + 1]);
            const int low = HexDigit(encoded[i + 2]);
            if (high >= 0 && low >= 0) {
                out += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        out += encoded[i];
    }
    return out;
}

// One line per attached file: format, display name and path, separated by tabs. The path comes
// last so that only the display name has to avoid tabs.
std::string FormatLine(const AttachedFile& file) {
    std::string name = file.displayName;
    std::replace(name.begin(), name.end(), '\t', ' ');
    return std::to_string(file.format) + '\t' + name + '\t' + file.path;
}

bool ParseLine(const std::string& line, AttachedFile& file) {
    const auto first = line.find('\t');
    if (first == std::string::npos) return false;
    const auto second = line.find('\t', first + 1);
    if (second == std::string::npos) return false;
    try {
        file.format = std::stoi(line.substr(0, first));
    } catch (const std::exception&) {
        return false;
    }
    file.displayName = line.substr(first + 1, second - first - 1);
    file.path = line.substr(second + 1);
    return !file.path.empty();
}

}  // namespace

fs::path ProfileRegistry::DefaultFolder() {
    if (auto dir = pst::util::environmentPath("QUORAVEL_PROFILE_DIR")) return *dir;
    return UserConfigFolder() / "quoravel-profiles";
}

ProfileRegistry::ProfileRegistry(fs::path folder) : folder_(std::move(folder)) {}

std::vector<std::string> ProfileRegistry::Names() const {
    std::set<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        const auto& path = it->path();
        if (path.extension() == kExtension) names.insert(DecodeName(pst::util::utf8Of(path.stem())));
    }
    if (names.empty()) names.insert(kDefaultProfile);
    return {names.begin(), names.end()};
}

std::string ProfileRegistry::Preferred() const {
    const auto names = Names();
    std::ifstream in(folder_ / kPreferredFile);
    std::string preferred;
    if (in && std::getline(in, preferred) &&
        std::find(names.begin(), names.end(), preferred) != names.end())
        return preferred;
    if (std::find(names.begin(), names.end(), kDefaultProfile) != names.end())
        return kDefaultProfile;
    return names.front();
}

bool ProfileRegistry::Contains(const std::string& name) const {
    const auto names = Names();
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::vector<AttachedFile> ProfileRegistry::AttachedFiles(const std::string& profile) const {
    std::vector<AttachedFile> files;
    std::ifstream in(FileOf(profile));
    std::string line;
    while (std::getline(in, line)) {
        AttachedFile file;
        if (ParseLine(line, file)) files.push_back(std::move(file));
    }
    return files;
}

void ProfileRegistry::Attach(const std::string& profile, const AttachedFile& file) const {
    if (file.path.find_first_of("\r\n") != std::string::npos ||
        file.displayName.find_first_of("\r\n") != std::string::npos)
        throw StoreError(pst::Status::InvalidArgument,
                         "A path or display name with a line break cannot be added to a profile.");
    auto files = AttachedFiles(profile);
    std::erase_if(files, [&](const AttachedFile& f) { return f.path == file.path; });
    files.push_back(file);

    std::error_code ec;
    fs::create_directories(folder_, ec);
    if (ec) throw RegistryError("Cannot create the profile folder " + pst::util::utf8Of(folder_) + ": " +
                                ec.message());
    // Written beside the profile and renamed over it, so a failed write leaves the old one whole.
    const auto target = FileOf(profile);
    auto partial = target;
    partial += ".new";
    {
        std::ofstream out(partial, std::ios::trunc);
        for (const auto& f : files) out << FormatLine(f) << '\n';
        out.flush();
        if (!out) throw RegistryError("Cannot write the profile file " + pst::util::utf8Of(partial));
    }
    fs::rename(partial, target, ec);
    if (ec) throw RegistryError("Cannot replace the profile file " + pst::util::utf8Of(target) + ": " +
                                ec.message());
}

fs::path ProfileRegistry::FileOf(const std::string& profile) const {
    return folder_ / (EncodeName(profile) + kExtension);
}

}  // namespace store
