#pragma once
// Every failure that leaves the store contract is a StoreError. The engine's own errors are one
// already; whatever else its work throws (std::bad_alloc above all) becomes one here, the one
// place that translates it, so a caller never meets a second kind of exception. Every contract
// operation that reaches the engine runs its work through Guarded.

#include <new>
#include <stdexcept>
#include <string>

#include "store/store_error.h"

namespace store {

template <class Work>
decltype(auto) Guarded(Work&& work) {
    try {
        return work();
    } catch (const StoreError&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw StoreError(pst::Status::OutOfMemory, "Not enough memory to read the PST file.");
    } catch (const std::exception& error) {
        throw StoreError(pst::Status::Corrupt,
                         std::string("The PST file could not be read: ") + error.what());
    }
}

// A file opened with format 1 is read-only: Quoravel never changes a PST it did not create.
[[noreturn]] inline void ReadOnlyFile(const std::string& operation) {
    throw StoreError(pst::Status::NotAvailable,
                     operation + " of a PST file opened read-only is not possible.");
}

}  // namespace store
