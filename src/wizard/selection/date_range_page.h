#pragma once
// The date range page (dialog 172): date and time pickers for a start and an end, the list of
// ranges (1059) with Add (1060) and Remove (1061), and Next to the destination page (175).
// The page keeps its ranges as time values beside the list's rows and points the split job's
// m_pDateRangeList at them for as long as the page exists.
//
// Controls: 1113 group, 1056/1086 start date and time, 1057/1087 end date and time, 1059 list,
// 1060 Add, 1061 Remove, 1020 Next, 1022 Back, 1023 Home; 1019, 2, 1046, 1016 chrome.

#include "runs/date_range_list.h"
#include "wizard/shell/wizard_page.h"

#include <memory>

class QDateEdit;
class QTableWidget;
class QTimeEdit;

namespace wizard {

class COstrelPSTSplitByDateRangeDlg : public WizardPage {
    Q_OBJECT
public:

    explicit COstrelPSTSplitByDateRangeDlg(WizardPage* parentPage);
    ~COstrelPSTSplitByDateRangeDlg() override;

    void OnAdd();
    void OnRemove();
    void OnNext();

    const runs::DateRangeList& rangeList() const { return m_ranges; }
    WizardPage* destinationPage() const { return m_pDestinationPage.get(); }

private:
    void BuildPickers();
    void BuildList();
    void BuildNavigation();
    void AppendRow(const runs::RangeTexts& texts);

    QDateEdit* m_startDate = nullptr;
    QTimeEdit* m_startTime = nullptr;
    QDateEdit* m_endDate = nullptr;
    QTimeEdit* m_endTime = nullptr;
    QTableWidget* m_list = nullptr;
    runs::DateRangeList m_ranges;
    std::unique_ptr<WizardPage> m_pDestinationPage;  // page slot
};

}  // namespace wizard
