#pragma once
// The state one pass through the wizard hands from page to page. Lives in memory only.

#include <cstdint>
#include <string>
#include <vector>

#include "runs/date_range.h"
#include "runs/split_mode.h"

namespace wizard {

struct SplitJob {
    std::string m_strSourceSize;          // decimal byte count; empty when the size was unreadable
    std::int32_t m_nTotalMails = 0;       // used as unsigned
    std::string m_strSourcePath;
    std::string m_strSourcePassword;      // memory only: never shown or written
    std::int32_t m_nStoreKind = 0;        // 1 ANSI, 2 Unicode, other values kept as reported
    bool m_bOfflineStore = false;         // the source is an OST
    const std::vector<runs::DateRange>* m_pDateRangeList = nullptr;  // not owned: the date page's rows
    std::vector<std::string> m_arrFolderEntries;
    std::vector<std::string> m_arrProfileNames;
    std::vector<std::string> m_arrSelectedFolders;
    std::vector<std::string> m_arrSelectedSenderAddresses;
    std::string m_strDefaultProfile;
    std::int32_t m_nSplitMode = runs::kSplitNotChosen;
};

}  // namespace wizard
