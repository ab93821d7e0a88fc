#pragma once
// An output buffer that passes everything on to another one and keeps why the first write failed:
// by the time a command ends, errno has long moved on, and the standard library drops what it
// could not write, so that trying again at the end would succeed and tell nothing.

#include <streambuf>

namespace cli {

class WriteErrorKeeper : public std::streambuf {
public:
    explicit WriteErrorKeeper(std::streambuf* target) : target_(target) {}

    bool failed() const { return failed_; }
    int error() const { return error_; }  // errno of the first failed write; 0 when it set none

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;

private:
    void Failed();

    std::streambuf* target_;
    bool failed_ = false;
    int error_ = 0;
};

}  // namespace cli
