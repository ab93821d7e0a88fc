#include "cli/terminal.h"

#include <windows.h>

#include <cstdint>
#include <iostream>
#include <span>

#include "pst/util/text.h"

namespace cli {
namespace {

bool IsConsole(DWORD standardHandle) {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(standardHandle), &mode) != 0;
}

// Ctrl-C or Ctrl-Break at the prompt ends the program (by the handler that comes next, the
// system's at last), and closing the console window ends it too: the console then keeps the mode
// it had, with echo on, since the prompt's own restoring would be skipped.
HANDLE g_input = INVALID_HANDLE_VALUE;
DWORD g_saved = 0;

BOOL WINAPI RestoreModeAndPassOn(DWORD /*event*/) {
    SetConsoleMode(g_input, g_saved);
    return FALSE;
}

// Turns the console's echo off for its lifetime and back on however the read ends.
class EchoOff {
public:
    EchoOff() {
        g_input = GetStdHandle(STD_INPUT_HANDLE);
        if (!GetConsoleMode(g_input, &g_saved)) return;
        SetConsoleCtrlHandler(RestoreModeAndPassOn, TRUE);
        active_ = SetConsoleMode(g_input, g_saved & ~static_cast<DWORD>(ENABLE_ECHO_INPUT)) != 0;
        if (!active_) SetConsoleCtrlHandler(RestoreModeAndPassOn, FALSE);
    }
    ~EchoOff() {
        if (!active_) return;
        SetConsoleMode(g_input, g_saved);
        SetConsoleCtrlHandler(RestoreModeAndPassOn, FALSE);
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;

private:
    bool active_ = false;
};

// The console gives the typed characters as UTF-16, whatever its code page: a password of any
// script reaches the store as the same UTF-8 it would on Linux. nullopt when input ends.
std::optional<std::string> ReadConsoleLine() {
    std::wstring line;
    wchar_t c = 0;
    DWORD read = 0;
    for (;;) {
        if (!ReadConsoleW(g_input, &c, 1, &read, nullptr) || read == 0) {
            if (line.empty()) return std::nullopt;
            break;
        }
        if (c == L'\n') break;
        if (c != L'\r') line += c;
    }
    return pst::util::utf16leToUtf8(
        std::span(reinterpret_cast<const std::uint8_t*>(line.data()), line.size() * sizeof(wchar_t)));
}

}  // namespace

bool StdinIsTerminal() { return IsConsole(STD_INPUT_HANDLE); }

bool StderrIsTerminal() { return IsConsole(STD_ERROR_HANDLE); }

std::optional<std::string> ReadLineWithoutEcho(std::ostream& promptOut, const std::string& prompt) {
    std::optional<std::string> line;
    {
        EchoOff quiet;
        promptOut << prompt << std::flush;
        if (StdinIsTerminal()) {
            line = ReadConsoleLine();
        } else if (std::string text; std::getline(std::cin, text)) {
            if (!text.empty() && text.back() == '\r') text.pop_back();
            line = text;
        }
    }
    promptOut << '\n';
    return line;
}

}  // namespace cli
