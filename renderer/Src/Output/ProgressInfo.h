#pragma once

#include "Common.Exception.h"

#include <QKeyCombination>
#include <QPixmap>
#include <QWidget>

#include <array>

class QFrame;
class QLabel;

// The user confirmed cancelling the running operation.
PELMAR_DECLARE_EXCEPTION(EOperationCancelledByUser, Exception)

// A borderless waiting window with a picture, a main text, an optional sub
// text and a thin progress line. Esc, once confirmed, cancels the operation
// that moves the line.
namespace ProgressInfo {

// The window's picture list, 48 x 48 each; the library draws only "pdf_file".
inline constexpr std::array<const char*, 16> ImageNames = { "ReportGenerate", "ClearFolder", "zip_file", "CloneFolder",
    "AnalyzeFiscalMemory", "DetectDevice", "FiscalMemory", "ProtectedMemory3", "AnalyzeProtectedMemory", "CheckPairing",
    "pdf_file", "FiscalMemoryConfiguration", "Phone Configuration", "DailyReports", "JSON Validation", "JSON Schema" };
inline constexpr int PdfImageIndex = 10;
inline constexpr int ImageSize = 48;

// The list's picture; a null picture for every slot but the PDF one.
QPixmap ImageListPicture(int index);

class TProgressInfoForm : public QWidget
{
public:
    static constexpr int DesignWidth = 599;
    static constexpr int DesignHeight = 64;

    TProgressInfoForm();
    ~TProgressInfoForm() override;

    void SetImageIndex(int index);
    void SetMainText(const QString& text);
    void SetSubText(const QString& text);
    void SetMin(qint64 value);
    void SetMax(qint64 value);
    // Moves the line; raises EOperationCancelledByUser when Esc was pressed
    // and the user confirms the question.
    void SetPosition(qint64 value);
    // Archive progress: one step per new entry name, or the part done.
    void OnZipProgress(const QString& fileName);
    void On7ZipProgress(qint64 done, qint64 total);

    qint64 Min() const { return FMin; }
    qint64 Max() const { return FMax; }
    qint64 Position() const { return FPosition; }
    int ImageIndex() const { return FImageIndex; }
    QLabel* MainTextLabel() const { return FMainTextLabel; }
    QLabel* SubTextLabel() const { return FSubTextLabel; }
    QLabel* Image() const { return FImage; }
    QWidget* Panel() const { return FPanel; }
    QFrame* ProgressBar() const { return FProgressBar; }

    // Widens the window so the label holds the text with 40 pixels to spare.
    void WidenFor(QLabel* label, const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FormCreate();
    void LayOutParts();
    void ArrangeTexts();
    // Width of the line for the position.
    int LineWidth() const;
    bool CancelRequested();

    QWidget* FBackground = nullptr;
    QLabel* FImage = nullptr;
    QWidget* FPanel = nullptr;
    QLabel* FMainTextLabel = nullptr;
    QLabel* FSubTextLabel = nullptr;
    QFrame* FProgressBar = nullptr;
    QString FLastFileName;
    qint64 FMin = 0;
    qint64 FMax = 100;
    qint64 FPosition = -1;
    int FImageIndex = -1;
    QKeyCombination FCancelShortCut { Qt::Key_Escape };
    // Set by the event filter when the cancel key went down.
    bool FCancelKeyPressed = false;
};

// Shows the one window, creating it on first use, with the wait cursor.
void ShowProgressInfo(int imageIndex, const QString& mainText, const QString& subText = {});
// Frees the window at once and gives the cursor back.
void HideProgressInfo();
// "Generowanie dokumentu w formacie PDF..." with the PDF picture.
void ShowPdfProgress();
// The window while it is shown, else null.
TProgressInfoForm* ProgressInfoForm();

// Half-way values go to the even neighbour.
qint64 RoundHalfEven(double value);

} // namespace ProgressInfo
