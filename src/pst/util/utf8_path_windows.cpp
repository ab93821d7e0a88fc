#include "pst/util/utf8_path.h"

#include <windows.h>

namespace pst::util {
namespace {

constexpr std::wstring_view kExtended = L"\\\\?\\";
constexpr std::wstring_view kExtendedUnc = L"\\\\?\\UNC\\";
constexpr std::size_t kLongestPlainPath = 247;

std::wstring wideOf(std::string_view utf8) {
    if (utf8.empty()) return {};
    const int size = static_cast<int>(utf8.size());
    // Bytes that are no UTF-8 become U+FFFD, a name no file has.
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
    return wide;
}

std::string utf8OfWide(std::wstring_view wide) {
    if (wide.empty()) return {};
    const int size = static_cast<int>(wide.size());
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), length, nullptr, nullptr);
    return utf8;
}

// The system measures the full path, a relative one from the current folder. The extended form
// takes a path as it is, without the usual clean-up: so it is absolute, with backslashes and
// without "." or "..".
std::filesystem::path extendedWhenLong(const std::filesystem::path& path) {
    std::error_code error;
    const auto full = path.is_absolute() ? path : std::filesystem::absolute(path, error);
    if (error || full.native().size() <= kLongestPlainPath) return path;
    const std::wstring text = full.lexically_normal().make_preferred().native();
    if (text.starts_with(L"\\\\")) return std::wstring(kExtendedUnc) + text.substr(2);
    return std::wstring(kExtended) + text;
}

}  // namespace

std::filesystem::path pathFromUtf8(std::string_view utf8) {
    std::filesystem::path path(wideOf(utf8));
    if (path.empty() || path.native().starts_with(kExtended)) return path;
    return extendedWhenLong(path);
}

std::string utf8Of(const std::filesystem::path& path) {
    std::wstring_view text = path.native();
    if (text.starts_with(kExtendedUnc)) return "\\\\" + utf8OfWide(text.substr(kExtendedUnc.size()));
    if (text.starts_with(kExtended)) text.remove_prefix(kExtended.size());
    return utf8OfWide(text);
}

}  // namespace pst::util
