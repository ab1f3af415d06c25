#pragma once

#include "Operations.Views.DedicatedBase.h"
#include "Protocol.Commands.Header.h"

#include <QImage>
#include <QList>

class QLabel;
class QScrollArea;
class QToolButton;

// The field editor of the edited line. Its rows are made and freed with the
// edited line; the view keeps the header itself, so the view state does not
// look into this panel.
class THeaderEditPanel : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
};

// The structured header of on-line printers edited line by line: each line
// drawn in the printer's fonts, a field editor under the edited line,
// alignment and font buttons, eight or ten lines, the device profile that
// sets the width, a wizard, an example, header files, read and send.
class THeaderView : public TDedicatedViewBase
{
    Q_OBJECT
public:
    // One row of the field editor.
    struct TFieldRow
    {
        QComboBox* Kind = nullptr;
        QLineEdit* Text = nullptr;
        QToolButton* Remove = nullptr;
    };

    static constexpr int MaxShownLines = 10;
    // Counts taken from the settings or a snapshot are clamped to this.
    static constexpr int MaxStoredCount = 100;

    explicit THeaderView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("THeaderView"); }

    void SetActionsEnabled(bool enabled) override;
    void SaveState() override;
    void AfterLoadState() override;
    void Activate() override;

    const THeader& Header() const { return FHeader; }
    void SetHeader(const THeader& header);
    int EditIndex() const { return FEditIndex; }
    int VisibleLines() const { return FVisibleLines; }
    int LineCharCount() const { return FLineCharCount; }
    bool UsesWideFont() const { return FUseWideFontInKESTRO; }
    const QList<TFieldRow>& FieldRows() const { return FFieldRows; }
    // The picture of line i as last drawn.
    QImage LinePicture(int index) const;

    void LineClick(int index);
    void AlignClick(QToolButton* button);
    void FontAttrClick();
    void PossibleLinesChange();
    void DeviceProfileChange();
    void DetectButtonClick();
    void ButtonReadClick();
    void ButtonSendClick();
    void ButtonClearClick();
    void ButtonExampleClick();
    void ButtonWizardClick();
    void ButtonOpenClick();
    void ButtonSaveClick();
    void AddFieldClick();

    QLabel* const DeviceLabel;
    QComboBox* const DeviceProfile;
    QPushButton* const DetectButton;
    QWidget* const Toolbar;
    QToolButton* const BtnLeft;
    QToolButton* const BtnCenter;
    QToolButton* const BtnRight;
    QToolButton* const BtnBold;
    QToolButton* const Btn2xH;
    QToolButton* const Btn2xW;
    QToolButton* const BtnInverse;
    QComboBox* const PossibleLines;
    QScrollArea* const PreviewBox;
    QWidget* const PreviewContent;
    QWidget* const ButtonsPanel;
    QPushButton* const ButtonClear;
    QPushButton* const ButtonWizard;
    QPushButton* const ButtonExample;
    QPushButton* const ButtonOpen;
    QPushButton* const ButtonSave;
    QPushButton* const ButtonRead;
    QPushButton* const ButtonSend;
    QWidget* const FEditPanel;
    QPushButton* const FAddField;

protected:
    void ArrangeControls() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void RenderLine(int index);
    void RenderAll();
    void LayOutPreview();
    void RebuildEditor();
    void SyncToolbar();
    void ApplyProfile(int index);
    // After a read or an opened file: the header shown, the line choice by
    // its marker.
    void TakeHeader(const THeader& header, bool tenLines);
    void ReplaceHeader(const THeader& header);
    void EraseStoredHeader();

    THeader FHeader;
    QList<QLabel*> FImages;
    QList<QImage> FPictures;
    QList<TFieldRow> FFieldRows;
    int FEditIndex = -1;
    int FVisibleLines = 8;
    int FLineCharCount = 64;
    bool FUseWideFontInKESTRO = false;
    bool FUpdating = false;
};

namespace Operations::Views::Header {

// Lengthened to ten empty left-aligned lines; a longer header is kept.
void PadToTenLines(THeader& header);

// Ten lines: a centred bold tax-payer name, a street and building, a postal
// code and town.
THeader ExampleHeader();

// The one line of a header file: the write command in code page 0 with its
// check digits, in the readable sequence notation.
QString HeaderFileLine(const THeader& header, bool tenLines);

// The header of a file's first line; raises on a bad frame or header, and
// on a field holding a control character (header then untouched).
void ParseHeaderFileLine(const QString& line, THeader& header, bool& tenLines);

// The largest header file read.
constexpr qint64 MaxHeaderFileSize = 64 * 1024;

} // namespace Operations::Views::Header
