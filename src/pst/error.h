#pragma once
// The one failure type of the PST engine and of the store contract above it: a status code and a
// description a person can act on.

#include <cstdint>
#include <stdexcept>
#include <string>

namespace pst {

// Status codes of the engine. The store contract passes them on unchanged.
enum class Status : std::uint32_t {
    PasswordNeeded = 0x8004011D,      // password needed or wrong
    NotFound = 0x8004010F,            // no such node, folder, item or property
    NotPst = 0x80040600,              // the file is not a PST file
    Corrupt = 0x80040601,             // a structure of the file fails its checks
    Io = 0x80040602,                  // the operating system refused a read or a write
    Unsupported = 0x80040603,         // a valid structure this engine does not handle
    InvalidArgument = 0x80070057,     // a caller passed something unusable
    Exists = 0x80040604,              // creating a file over an existing one
    TooLarge = 0x80040605,            // a write would pass the format's size limit
    NotAvailable = 0x80040606,        // the operation is not available
    EngineNotAvailable = 0x80040607,  // the store engine could not be started
    OutOfMemory = 0x8007000E,         // not enough memory for what was asked
    WriteFailed = 0x80040608,         // a new file or its temporary files could not be written
                                      // (a full disk): nothing more can go into that store
    StoreUnreadable = 0x80040609,     // what every copy from a store needs is damaged (its
                                      // name-to-id map): nothing can be copied from it
};

constexpr std::uint32_t code(Status status) { return static_cast<std::uint32_t>(status); }

class Error : public std::runtime_error {
public:
    Error(Status status, const std::string& description)
        : std::runtime_error(description), status_(status) {}
    // Any 32-bit code, for failures that come from outside the engine and keep their own code.
    Error(std::uint32_t code, const std::string& description)
        : Error(static_cast<Status>(code), description) {}

    Status status() const { return status_; }
    std::uint32_t code() const { return pst::code(status_); }
    std::string description() const { return what(); }

private:
    Status status_;
};

}  // namespace pst
