#pragma once
// The engine's mail profiles: a small text file per profile in the user's configuration folder,
// listing the PST files attached to it. A machine that never saved a profile has one, "Outlook",
// which is the preferred one. No password is ever written here.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace store {

struct AttachedFile {
    std::string path;
    std::string displayName;
    int format = 0;
};

class ProfileRegistry {
public:
    // The folder QUORAVEL_PROFILE_DIR names, else quoravel-profiles in the user's configuration
    // folder: $XDG_CONFIG_HOME, else ~/.config; %APPDATA% on Windows.
    static std::filesystem::path DefaultFolder();

    explicit ProfileRegistry(std::filesystem::path folder = DefaultFolder());

    // Profile names in name order; never empty.
    std::vector<std::string> Names() const;
    std::string Preferred() const;
    bool Contains(const std::string& name) const;

    std::vector<AttachedFile> AttachedFiles(const std::string& profile) const;
    // Adds a file to a profile (creating the profile's file when needed); an entry with the same
    // path is replaced, so attaching twice lists the file once.
    void Attach(const std::string& profile, const AttachedFile& file) const;

private:
    std::filesystem::path FileOf(const std::string& profile) const;

    std::filesystem::path folder_;
};

}  // namespace store
