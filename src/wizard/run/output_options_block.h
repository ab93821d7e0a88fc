#pragma once
// The choices both run pages offer for the new files, in one group box: the destination folder
// and its browse button, the password, the format, the encryption and the mail profile the files
// are attached to; and the request a run page starts its run with, those choices added to the
// split job's.
//
// The block's controls are the page's: each is registered on the page under its id. Shared ids:
// 1081 destination, 1078 browse, 1031 Apply Password, 1091 password, 1105 Show Password,
// 1063/1062 format radios, 1118 profile check, 1117 profile list. The page names the group, the
// encryption list, the info buttons and the order of the encryption kinds (OutputOptionIds).

#include "runs/output_options.h"
#include "runs/split_request.h"
#include "wizard/shell/split_job.h"

#include <QRect>
#include <QString>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QWidget;

namespace wizard {

// One entry of the encryption list: the code follows the kind named, not the position.
struct EncryptionEntry {
    const char* text;
    runs::Encryption kind;
};

struct OutputOptionIds {
    int group;  // frames the destination and the options
    int passwordInfo;
    int encryptionList;
    int encryptionInfo;
    int profileInfo;
};

class OutputOptionsBlock {
public:
    enum Row { kDestinationRow, kPasswordRow, kFormatRow, kEncryptionRow, kProfileRow };
    static constexpr int kHeight = 176;  // of the group box

    using AddControl = std::function<void(int id, QWidget* control)>;

    OutputOptionsBlock() = default;  // no controls yet: assign a built block
    // Builds the group, `width` pixels wide, at `topLeft` on the page. Browse opens the folder
    // picker with `browseTitle`.
    OutputOptionsBlock(QWidget* page, const AddControl& add, const OutputOptionIds& ids,
                       std::span<const EncryptionEntry> encryptionKinds, QPoint topLeft, int width,
                       const QString& browseTitle);

    // Where a row lies, for controls the page sets beside the block's.
    QRect RowRect(Row row) const;
    int Bottom() const { return m_frame.bottom() + 1; }

    // Unicode unless the source is ANSI; other store kinds leave the Unicode default.
    void PresetFormat(int storeKind);
    // The names in the given order; the default chosen when the list holds it under any case,
    // else nothing chosen.
    void FillProfiles(const std::vector<std::string>& names, const std::string& defaultProfile);

    QString Destination() const;  // as typed
    bool ApplyPassword() const;
    QString Password() const;  // as typed, whether or not it applies
    // The run request: the rule, source, selected folders, date ranges and sender addresses of
    // `job`, and the destination, output options and profile as the block shows them. A page
    // passes the split job with its own copies in place of the fields it took when it was built.
    runs::SplitRequest Request(const SplitJob& job) const;

    // Every choice of the block. The password and profile boxes follow only while their check
    // boxes are ticked: otherwise they stay disabled.
    void SetEnabled(bool enabled);

private:
    // The password only when Apply Password is ticked; ANSI only for a source below 3 GiB.
    runs::OutputOptions Chosen(const std::string& sourceSize) const;
    // The profile to attach the outputs to: none when the box is unticked or no name is chosen.
    std::optional<std::string> ChosenProfile() const;

    void BuildDestination(QWidget* page, const AddControl& add, const QString& browseTitle);
    void BuildPassword(QWidget* page, const AddControl& add, int infoId);
    void BuildFormat(QWidget* page, const AddControl& add);
    void BuildEncryption(QWidget* page, const AddControl& add, int listId, int infoId,
                         std::span<const EncryptionEntry> kinds);
    void BuildProfile(QWidget* page, const AddControl& add, int infoId);

    QRect m_frame;  // the group's
    QLineEdit* m_destination = nullptr;
    QWidget* m_browse = nullptr;
    QCheckBox* m_applyPassword = nullptr;
    QLineEdit* m_password = nullptr;
    QCheckBox* m_showPassword = nullptr;
    QRadioButton* m_unicode = nullptr;
    QRadioButton* m_ansi = nullptr;
    QComboBox* m_encryption = nullptr;
    QCheckBox* m_addToProfile = nullptr;
    QComboBox* m_profiles = nullptr;
};

}  // namespace wizard
