#pragma once

#include "UI.Language.h"

#include <QList>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QTextBlock;
class QTextEdit;
class QTimer;
class QToolButton;
class TIniFile;
struct TPrintLine;

namespace Frame::PrintTextEditor {
class TPrintColumnLayout;
class TPrintTextEdit;
} // namespace Frame::PrintTextEditor

// One printing mechanism of the printer-type list: its item text, the
// characters of a printed line, the font-size factor of bold lines and
// whether lines may be made bold.
struct TPrinterTypeInfo
{
    const char* Item;
    int LineSize;
    int BoldSize;
    bool BoldEnabled;
};

namespace Frame::PrintTextEditor {

extern const std::array<TPrinterTypeInfo, 11> PrinterTypes;

// Chosen when the editor is made.
constexpr int DefaultPrinterType = 8;

// A printer-type text that is no item: its decimal digits joined and read as
// a number (DefaultLineSize when they are not one), kept within
// MinLineSize..MaxLineSize; DefaultLineSize without digits. Bold factor 2.
constexpr int MinLineSize = 18;
constexpr int MaxLineSize = 85;
constexpr int DefaultLineSize = 40;
int LineSizeOfText(const QString& text);

// A file larger than this is refused before it is read.
constexpr qint64 MaxFileSize = 16 * 1024 * 1024;

} // namespace Frame::PrintTextEditor

// The shared editor of lines that the printer prints as they are. A line
// holds as many characters as a printed line of the chosen printing
// mechanism (half as many when bold and the mechanism prints bold lines
// twice as large), whatever the pixel width of the font; each paragraph is
// bold or not and left-aligned, centred or right-aligned. The content goes
// in and out as print-text markup, one markup line per display line.
//
// DetectButtonClick, OpenRTFClick and SaveRTFClick raise the errors of the
// printer exchange and of the file to their caller; the buttons run them
// through the application's exception guard.
class TPrintTextEditorFrame : public QWidget
{
    Q_OBJECT
public:
    explicit TPrintTextEditorFrame(QWidget* owner = nullptr);
    ~TPrintTextEditorFrame() override;

    // The class name that settings keys and recordings carry.
    static QString ClassName() { return QStringLiteral("TPrintTextEditorFrame"); }

    void Clear();
    // Chooses the item when 0 <= index < item count and re-fits; otherwise
    // nothing.
    void SelectPrinterType(int index);
    // Chooses the item whose text equals the value ignoring case; any other
    // text is typed into the box (no item chosen). An empty value does
    // nothing.
    void SetPrinterTypeText(const QString& value);
    void SetActionsEnabled(bool enabled);
    // Scrolls the text by the wheel turn when the mouse is over it or it has
    // the focus; true when it took the turn.
    bool WheelScroll(int wheelDelta, const QPoint& screenPos);

    // The section is erased first. Keys: "PrinterType" (item index, -1 for a
    // typed text), "PrinterTypeText" (typed text only), "Ruler_Lines",
    // "Ruler_Line_<i>", "RTF_Lines", "RTF_Line_<i>", "RTF_Bold_<i>" (bold
    // lines only), "RTF_Align_<i>" (1 centred, 2 right; absent for left).
    // Blanks at either end of a line are written as "<#$20>", as the file
    // would lose them.
    void SaveToIni(TIniFile& ini, const QString& section) const;
    void LoadFromIni(const TIniFile& ini, const QString& section);

    // The content as print-text markup, one line per display line.
    QString FormattedText() const;
    void SetFormattedText(const QString& text);

    // How the detect button learns the printing mechanism of the connected
    // printer: the characters of its printed line, 0 when the printer
    // answered but was not recognised, nothing when no printer was asked (no
    // link, or another action runs). The view that shows the editor sets it;
    // it may raise the printer's errors. Without one the button does nothing.
    using TPrinterTypeDetector = std::function<std::optional<int>(QWidget* button)>;
    void SetPrinterTypeDetector(TPrinterTypeDetector detector) { FDetector = std::move(detector); }

    // Characters of a printed line and the font-size factor of bold lines,
    // from the printer type.
    int LineSize() const { return FLineSize; }
    int BoldSize() const { return FBoldSize; }

    // Handlers.
    void DetectButtonClick();
    void RefresherTimer();
    void PrinterTypeChange();
    void RTFChange();
    void RTFSelectionChange();
    void BoldClick();
    void LeftJustifyClick();
    void CenterClick();
    void RightJustifyClick();
    void OpenRTFClick();
    void SaveRTFClick();

    QLabel* const PrinterTypeLabel;
    // Its text and item index are read and written directly by the views.
    QComboBox* const PrinterType;
    QPushButton* const DetectButton;
    QToolButton* const OpenRTF;
    QToolButton* const SaveRTF;
    QToolButton* const Bold;
    QToolButton* const LeftJustify;
    QToolButton* const Center;
    QToolButton* const RightJustify;
    QTextEdit* const Ruler;
    QTextEdit* const RTF;
    QTimer* const Refresher;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    friend class Frame::PrintTextEditor::TPrintTextEdit;

    void LayoutControls();
    void ApplyLineSizeRule();
    void Refit();
    int FitRulerPointSize() const;
    QFont EditorFont(int pointSize) const;
    void FormatParagraph(const QTextBlock& block, bool bold);
    void SetLines(const QList<TPrintLine>& lines);
    QList<TPrintLine> DisplayLines() const;
    void SetAlignment(Qt::Alignment alignment);
    void SyncButtons();
    void PasteText(const QString& text);
    void LanguageChanged();
    void ShowChosenPrinterType();
    void BeginBatch();
    void EndBatch();

    Frame::PrintTextEditor::TPrintColumnLayout* FTextLayout;
    Frame::PrintTextEditor::TPrintColumnLayout* FRulerLayout;
    int FLineSize = 64;
    int FBoldSize = 2;
    int FRulerPointSize = 10;
    bool FUpdating = false;
    bool FInSelSync = false;
    int FBatchDepth = 0;
    bool FBatchSignalsBlocked = false;
    bool FBatchUpdatesEnabled = true;
    TPrinterTypeDetector FDetector;
    UI::Language::TLanguageListenerId FLangListener = 0;
};
