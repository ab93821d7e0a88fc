#pragma once
// Runs a test body in a given time zone (TZ) and puts the previous one back.

#include <cstdlib>
#include <ctime>
#include <string>

namespace test_support {

class InZone {
public:
    explicit InZone(const char* zone) {
        if (const char* previous = std::getenv("TZ")) m_previous = previous;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~InZone() {
        if (m_previous.empty()) unsetenv("TZ");
        else setenv("TZ", m_previous.c_str(), 1);
        tzset();
    }
    InZone(const InZone&) = delete;
    InZone& operator=(const InZone&) = delete;

private:
    std::string m_previous;
};

}  // namespace test_support
