#pragma once
// Text from a store (folder names, subjects, senders, the engine's messages) or from a file name,
// made safe to print on a line of its own or inside one: a store may hold any bytes, and an ESC
// or a line feed printed raw would drive the terminal or forge a line of output.
//
// Each control character (C0, DEL and C1), and each byte that is not part of well-formed UTF-8,
// is written as % and two upper-case hex digits: ESC is %1B, a line feed %0A, a tab %09. So that
// every escape reads back one way, a % that comes before two hex digits is itself written %25;
// any other text, a lone % included, prints as it is.

#include <string>
#include <string_view>

namespace cli {

std::string Printable(std::string_view text);

// As Printable, and a backslash written %5C too: for one name of a folder path, where a bare
// backslash separates the names.
std::string PrintableFolderName(std::string_view name);

// The bytes that printable text stands for: each % and two hex digits (either case) is that
// byte; everything else stands for itself.
std::string Unescaped(std::string_view printable);

}  // namespace cli
