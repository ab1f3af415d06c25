#pragma once

#include "Common.Exception.h"

#include <QFont>
#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>

class QPaintDevice;

// Nothing to write: a text file was asked for without a text, or a page
// without rows.
PELMAR_DECLARE_EXCEPTION(EPrintoutSaveError, Exception)

// A rendered page written to a file whose kind follows the name's extension:
// PDF, PNG (also ".prn"), JPEG (".jpg"), BMP, or text from a text source. With
// no name the user picks one in a save dialog that remembers its folder and
// file type. The PDF lays the printout out on A4 pages of 1/600 inch units,
// each printer dot at its printed size, in framed columns, splitting a
// printout taller than a page at blank rows.
namespace ProtectedMemory::Viewer::Printer {

// Page units of the PDF: 600 per inch.
inline constexpr double PageUnitMm = 25.4 / 600;
inline constexpr int PdfPageWidth = 4961; // Round(210 mm / unit)
inline constexpr int PdfPageHeight = 7016; // Round(297 mm / unit)
// The PDF's drawing resolution, so that one unit drawn is one unit of the page.
inline constexpr int PdfResolution = 72;
// Page units per printer dot (0.125 mm).
inline constexpr double Scale = 0.125 / PageUnitMm;
// 4 mm.
inline constexpr int Margin = 94;
// The title is made no wider than this many printer dots.
inline constexpr int TitleMaxDots = 378;
// The font of the title, in place of "MSSansSerif".
inline constexpr const char* TitleFontFamily = "DejaVu Sans";

// The dialog's settings file and section.
inline constexpr const char* SettingsName = "SavePrintoutToFileSettings";

// The save dialog's types, 1-based as the dialog counts them.
QString PictureFilter(bool withText);
// The extension of type 1 to 5 (".pdf" ... ".txt"); empty for any other.
QString FilterExtension(int filterIndex);
// The name with its extension, from the last point of the name part,
// replaced (or appended).
QString ChangeFileExt(const QString& fileName, const QString& ext);

struct TSaveDialogRequest
{
    // Pairs of a type name and its mask, each followed by "|".
    QString Filter;
    QString InitialDir;
    int FilterIndex = 1;
    // In: the proposed name; out: the chosen one.
    QString FileName;
};

// The save dialog: prompts before overwriting, the folder must exist. True
// with the chosen name and type on OK. Tests replace it; an empty hook
// brings the dialog back.
using TSaveDialogHook = std::function<bool(TSaveDialogRequest& request)>;
bool ShowSaveDialog(TSaveDialogRequest& request);
void SetSaveDialogHook(TSaveDialogHook hook);

// Full name of the dialog's settings file; the folder is made when missing.
QString SaveDialogSettingsFile();

// Asks for a name when outputFile is empty (a cancelled dialog writes
// nothing), then writes by the extension in upper case; an extension none
// of the writers knows writes nothing. Every file is written whole or
// not at all: a failure leaves what was there as it was and raises.
void SavePrintout(const QImage& bitmap, const QStringList* textSource, QString outputFile, const QString& title);

void SaveAsPdf(const QImage& bitmap, const QString& fileName, const QString& title);
void SaveAsPng(const QImage& bitmap, const QString& fileName);
void SaveAsJpeg(const QImage& bitmap, const QString& fileName);
void SaveAsBmp(const QImage& bitmap, const QString& fileName);
void SaveAsText(const QStringList& lines, const QString& fileName);

// The surface the page layout draws on, in page units.
class TPageCanvas
{
public:
    virtual ~TPageCanvas() = default;
    // Printable width and height.
    virtual int PageWidth() const = 0;
    virtual int PageHeight() const = 0;
    // Height of the title line; 0 without a title.
    virtual int TitleHeight() const = 0;
    virtual void DrawTitle(int x, int y, const QString& title) = 0;
    // The frame with either end open, the picture stretched inside it one
    // margin in from each side.
    virtual void DrawFrame(
        int left, int top, int right, int bottom, bool topOpen, bool bottomOpen, const QImage& picture)
        = 0;
    virtual void NewPage() = 0;
    // How many of the bitmap's rows are laid out.
    virtual void Progress(int rowsDone, int rowsTotal) { }
};

// Lays the bitmap out in columns as wide as the framed printout, as many as
// fit side by side with equal gaps, the title above the first frame. A
// printout that fits an empty column but not the rest of this one starts the
// next column; a taller one is split into pieces cut at blank rows, framed
// open where they continue.
void PrintBitmapOnPages(TPageCanvas& canvas, const QString& title, const QImage& bitmap);

// The height a piece is cut to: half-way up the blank rows nearest its
// bottom (a row is blank when no ink lies 15 pixels or more from either
// side). A piece without such blank rows, or whose cut would leave no row,
// keeps its height.
int CutAtBlankRows(const QImage& piece);

// The title font: "MSSansSerif" size 10, then, for a title, sized so that the
// title is no wider than TitleMaxDots dots.
QFont FitTitleFont(const QString& title, QPaintDevice* device);

} // namespace ProtectedMemory::Viewer::Printer
