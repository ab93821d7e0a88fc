#pragma once
// The folder tree and split-mode page (dialog 164): the source's folders as a check-box tree
// built from the split job's folder entries, and the split options: the five of the wizard and,
// beside the date rule, one file per calendar year or month. Next stores the checked folders
// (pre-order) and the split mode in the split job and opens the page the mode needs: size 174,
// date 172, sender 173, destination 175 (for modes 4 to 7).
//
// Controls: 1036 tree, 1110 option group, 1017/1037/1038/1039/1040 options, 1041 to 1045 their
// info buttons, 1120/1121 the year and month options and 1122/1123 theirs, 1090 wait text, 1020 Next, 1023 Back, 1022 Home; 1008, 2, 1046, 1016 chrome.
// Each tree node carries its picture index (kImageRole) and, for a folder, its folder path
// (kFolderPathRole); a node with children counts as checked only when all below it are.

#include "wizard/shell/wizard_page.h"

#include <QStringList>
#include <memory>

class QTreeWidget;
class QTreeWidgetItem;
class QLabel;

namespace wizard {

namespace selection {
struct FolderTreeNode;
}

class COstrelPSTFileSplitOptionDlg : public WizardPage {
    Q_OBJECT
public:
    static constexpr int kFolderPathRole = Qt::UserRole;
    static constexpr int kImageRole = Qt::UserRole + 1;

    explicit COstrelPSTFileSplitOptionDlg(WizardPage* parentPage);
    ~COstrelPSTFileSplitOptionDlg() override;

    void OnNext();
    void OnBack();

    // Folder paths of the nodes that count as checked, in pre-order.
    QStringList CheckedFolderPaths() const;

    // The page slots (for tests and for the pages behind this one).
    WizardPage* sizePage() const { return m_pSizePage.get(); }
    WizardPage* datePage() const { return m_pDatePage.get(); }
    WizardPage* senderPage() const { return m_pSenderPage.get(); }
    WizardPage* destinationPage() const { return m_pDestinationPage.get(); }

private:
    void BuildOptions();
    void BuildNavigation();
    void BuildTree();
    QTreeWidgetItem* AddNode(QTreeWidgetItem* parent, const selection::FolderTreeNode& node);
    bool AnyNodeChecked() const;
    void OpenModePage();

    QTreeWidget* m_tree = nullptr;
    QLabel* m_waitText = nullptr;
    std::unique_ptr<WizardPage> m_pSizePage;         // page slots
    std::unique_ptr<WizardPage> m_pDatePage;
    std::unique_ptr<WizardPage> m_pSenderPage;
    std::unique_ptr<WizardPage> m_pDestinationPage;  // shared by modes 4 and 5
};

}  // namespace wizard
