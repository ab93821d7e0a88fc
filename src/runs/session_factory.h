#pragma once
// Makes the store sessions of a run or an enumeration; the product hands in the engine's,
// tests one that injects faults.

#include <functional>
#include <memory>

#include "store/contract.h"

namespace runs {

using SessionFactory = std::function<std::unique_ptr<store::Session>()>;

}  // namespace runs
