#pragma once
// How many items a folder of an open PST says it holds (its PidTagContentCount), read from the
// folder itself and not from its contents table: what a run can still tell of a folder whose
// items cannot be read. nullopt for a folder of another kind, or when the folder says nothing.

#include <cstdint>
#include <optional>

#include "store/contract.h"

namespace store {

std::optional<std::uint32_t> StatedItemCount(const Folder& folder);

}  // namespace store
