#pragma once
// The dialog ids of the wizard's pages. A page opens a page of another step by its id through the
// page factory (wizard/shell/page_factory.h), so that no step depends on another step's code.

namespace wizard {

inline constexpr int kMainPage = 102;
inline constexpr int kInfoPage = 200;
inline constexpr int kTreePage = 164;
inline constexpr int kSizePage = 174;
inline constexpr int kDatePage = 172;
inline constexpr int kSenderPage = 173;
inline constexpr int kDestinationPage = 175;

}  // namespace wizard
