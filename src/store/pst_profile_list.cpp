#include "store/pst_profile_list.h"

#include "store/engine_errors.h"

namespace store {

PstProfileList::PstProfileList(const ProfileRegistry& registry)
    : names_(registry.Names()), preferred_(registry.Preferred()) {}

std::uint32_t PstProfileList::ProfileCount() const {
    return static_cast<std::uint32_t>(names_.size());
}

std::string PstProfileList::ProfileNameAt(std::uint32_t position) const {
    if (position < 1 || position > names_.size())
        throw StoreError(pst::Status::InvalidArgument,
                         "There is no mail profile number " + std::to_string(position) + ".");
    return names_[position - 1];
}

}  // namespace store
