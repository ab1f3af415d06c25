#pragma once

#include "Common.Conversions.h"
#include "QRCode.ServicemanJSON.h"
#include "UI.Modal.h"

#include <QImage>
#include <QSize>

#include <functional>

class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QWidget;
class TDateTimeSelector;
class TPrintTextEditorFrame;

// The dialog "Kod QR": the service point and serviceman data as one JSON
// text shown as a QR code, which can be printed or saved as a BMP picture;
// a JSON text pasted or scanned into it fills the fields.
class TQRCodeForm : public TModalForm
{
    Q_OBJECT
public:
    explicit TQRCodeForm(QWidget* owner = nullptr);

    TServicemanQRData Data() const;
    void SetData(const TServicemanQRData& data);
    // The shown code, quiet zone included; null before the first one.
    const QImage& Bitmap() const { return FBitmap; }

    void GenerateClick();
    void ParseClick();
    // A typed, pasted or scanned text: complete once it holds "}}".
    void QRCodeJSONEdited();
    void SaveBitmapClick();
    void PrintClick();
    void MarkFields();

    // Keeps the geometry of a window in the normal state.
    void done(int result) override;

    QLabel* const QRCodeJSONLabel;
    QLineEdit* const QRCodeJSON;
    QPushButton* const ParseButton;
    QWidget* const EditorHost;
    TPrintTextEditorFrame* const Editor;
    QLabel* const QRCodeImage;
    QPushButton* const GenerateButton;
    QPushButton* const SaveBitmapButton;
    QPushButton* const PrintButton;
    QLabel* const ServicemanNameLabel;
    QLineEdit* const ServicemanName;
    QLabel* const ServicemanSurnameLabel;
    QLineEdit* const ServicemanSurname;
    QLabel* const ServicemanIdentifierNumberLabel;
    QLineEdit* const ServicemanIdentifierNumber;
    QLabel* const IdentifierDateLabel;
    TDateTimeSelector* const FIdentifierDate;
    QLabel* const ServicePointTaxPayerIDLabel;
    QLineEdit* const ServicePointTaxPayerID;
    QPushButton* const OKButton;
    QPushButton* const CancelButton;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void RestoreGeometry();
    void SaveGeometry();
    void LayoutControls();

    QImage FBitmap;
};

namespace QRCode::Form {

// The picture's side and the quiet zone around every code, in modules.
inline constexpr int ImageSize = 312;
inline constexpr int QuietZone = 4;
// Below these the stored geometry is not applied.
inline constexpr int MinWidth = 916;
inline constexpr int MinHeight = 560;

// The code of the text (UTF-8, error correction L, the smallest version,
// modes chosen by the encoder) with its quiet zone: modules of
// min(3, imageWidth / columns) pixels, at least 1, light white, dark black,
// one bit per pixel. Raises EQRCodeInvalid for a text no code holds.
QImage RenderCode(const QString& text, int imageWidth = ImageSize);

// The code's printed size in printer dots: sizeMm millimetres wide at the
// resolution, the height in proportion, rounded to whole dots.
QSize PrintedSize(const QSize& bitmap, double sizeMm, int dotsPerInch);

// Lets the user pick and set up the printer (the print dialog); true to
// print. Tests print into a PDF file instead.
using TChoosePrinter = std::function<bool(QPrinter& printer, QWidget* parent)>;
extern TChoosePrinter ChoosePrinterHook;

// The dialog on the fiscalization view's data: the printer type of the
// service point editor, its text, the serviceman's first name, surname,
// identifier and identifier date, and the service point's NIP. On "OK" all
// of them come back (changed or not) and the answer is true; otherwise
// nothing changes.
bool EditServicemanQRCode(QWidget* owner, int& printerTypeIndex, QString& servicePointText, QString& name,
    QString& surname, QString& identifier, TDateTime& identifierDate, QString& taxPayerID);

} // namespace QRCode::Form
