#pragma once

#include "Operations.Views.DedicatedBase.h"

class QFrame;
class QProgressBar;
class TLinkLabel;
class TPathEditFrame;

// The printer's stored animations: upload a file (and show it), show, stop,
// check, list and delete them, by the file's name or from the list read
// from the printer.
class TAnimationView : public TDedicatedViewBase
{
    Q_OBJECT
public:
    explicit TAnimationView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TAnimationView"); }

    void SetActionsEnabled(bool enabled) override;
    void AfterLoadState() override;
    void SaveState() override;
    void LoadState() override;

    void ActionTypeChange();
    void ButtonSendClick();
    void ButtonReadClick();
    // Column 0 of the selected row for the list's actions, else the file's
    // name without its folder.
    QString AnimationName() const;
    void PlaceRowButtons();

    QLabel* const ActionLabel;
    QComboBox* const ActionType;
    QLabel* const FileLabel;
    TPathEditFrame* const FAnimationFile;
    TStringGrid* const Grid;
    QPushButton* const RowCRCButton;
    QPushButton* const RowActivateButton;
    QPushButton* const RowDeleteButton;
    QFrame* const PreviewPanel;
    QLabel* const PreviewImage;
    QLabel* const MessagePanel;
    TLinkLabel* const LinkLabel;
    QProgressBar* const ProgressBar;
    QPushButton* const ButtonSend;
    QPushButton* const ButtonRead;

protected:
    void ArrangeControls() override;

private:
    void UpdateEnabling();
    void AnimationFileChanged();
    void FitNameColumn();
    // Row 1 becomes current, shown selected when it names an animation.
    void SelectFirstRow();
    void ShowSingleRow(const QString& name);
    void ShowMessage(const QString& text);
    void RunRowAction(int item, bool send);

    bool FActionsEnabled = false;
};

namespace Operations::Views::Animation {

// Largest animation file the view uploads.
constexpr qint64 MaxFileSize = 32 * 1024 * 1024;

} // namespace Operations::Views::Animation
