/*
 * Checks how failures cross the contract. A StoreError hands back the code and description it was
 * built with, and Guarded turns engine, out-of-memory and standard library exceptions into a
 * StoreError with a matching status and text. The case loop catches StoreError alone, so an
 * exception that Guarded let through unchanged would fail the test.
 */
#include "store/contract.h"
#include "store/engine_errors.h"
#include "store/store_error.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>

TEST(StoreError, CarriesCodeAndDescription) {
    const store::StoreError error(store::kPasswordNeededOrWrong, "password needed or wrong");
    EXPECT_EQ(error.code(), 0x8004011Du);
    EXPECT_EQ(error.description(), "password needed or wrong");
}

// Whatever the engine's work throws leaves a contract operation as the one error type.
TEST(StoreError, GuardedTurnsEveryOtherFailureIntoOne) {
    struct Case {
        std::function<void()> work;
        pst::Status status;
        std::string description;
    };
    const Case cases[] = {
        {[] { throw pst::Error(pst::Status::NotPst, "not a PST"); }, pst::Status::NotPst, "not a PST"},
        {[] { throw std::bad_alloc(); }, pst::Status::OutOfMemory, "Not enough memory to read the PST file."},
        {[] { throw std::length_error("vector"); }, pst::Status::Corrupt,
         "The PST file could not be read: vector"},
    };
    for (const auto& c : cases) {
        try {
            store::Guarded(c.work);
            // Reached only if Guarded returns, so swallowing a failure counts as an error too.
            ADD_FAILURE() << "nothing thrown for " << c.description;
        } catch (const store::StoreError& error) {
            EXPECT_EQ(error.status(), c.status);
            EXPECT_EQ(error.description(), c.description);
        }
    }
}
