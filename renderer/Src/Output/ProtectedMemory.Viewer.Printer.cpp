/*
 * Writes a rendered printout, as a picture or as its text lines, to a file whose kind follows the
 * extension. SavePrintout is the way in: without a name it reads the remembered folder and type,
 * asks through the dialog or its hook, records the answer and builds the name, then calls one of
 * the SaveAs functions. The PDF path opens the progress window, sets up writer, painter and title
 * font in that order, and lets PrintBitmapOnPages place the pieces through a TPageCanvas, so the
 * layout itself does not depend on Qt's PDF classes.
 */
#include "ProtectedMemory.Viewer.Printer.h"

#include "Common.Format.h"
#include "Common.IniFile.h"
#include "Common.WholeFile.h"
#include "Common.Windows1250.h"
#include "Library.Common.h"
#include "ProgressInfo.h"
#include "ProtectedMemory.Info.h"
#include "RenderingEngine.h"

#include <QApplication>
#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QPdfWriter>
#include <QScopeGuard>

namespace ProtectedMemory::Viewer::Printer {

namespace {

// A title font never grows past this while it is sized to fit.
constexpr int MaxTitlePointSize = 1000;

struct TFileType
{
    const char* Name;
    const char* Mask;
    const char* Extension;
};

// The order matters: the place, counted from 1, is the type number kept in the settings, and text
// stays last so that PictureTypeCount can leave it off.
constexpr TFileType FileTypes[] = {
    { "Portable Document Format (*.pdf)", "*.pdf", ".pdf" },
    { "Portable Network Graphics File (*.png)", "*.png", ".png" },
    { "JPEG Image File (*.jpg)", "*.jpg", ".jpg" },
    { "Bitmaps (*.bmp)", "*.bmp", ".bmp" },
    { "Text files (*.txt)", "*.txt", ".txt" },
};
constexpr int PictureTypeCount = 4;

TSaveDialogHook& SaveDialogHook()
{
    static TSaveDialogHook hook;
    return hook;
}

QString Setting(const char* key)
{
    return QString::fromLatin1(key);
}

// The dialog of the host's widget application.
bool ShowFileDialog(TSaveDialogRequest& request)
{
    // Nobody could answer a dialog without the host's windows or off screen.
    const QString platform = QGuiApplication::platformName();
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()) || platform == QLatin1String("offscreen")
        || platform == QLatin1String("minimal"))
        throw EPrintoutSaveError(
            QStringLiteral("Brak nazwy pliku wyjściowego, a program nie może pokazać okna zapisu."));
    QStringList filters;
    const QStringList parts = request.Filter.split(QLatin1Char('|'));
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        filters << parts.at(i);
    QFileDialog dialog(QApplication::activeWindow(), QString(), request.InitialDir);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(filters);
    // A remembered 5 does not fit when only the four picture types are offered; the dialog then
    // keeps its own initial type.
    if (request.FilterIndex >= 1 && request.FilterIndex <= filters.size())
        dialog.selectNameFilter(filters.at(request.FilterIndex - 1));
    dialog.selectFile(request.FileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    request.FileName = dialog.selectedFiles().constFirst();
    request.FilterIndex = int(filters.indexOf(dialog.selectedNameFilter())) + 1;
    return true;
}

void WritePicture(const QImage& bitmap, const QString& fileName, const char* format)
{
    Common::WholeFile::Write(fileName, [&](QIODevice& device) {
        QImageWriter writer(&device, format);
        if (!writer.write(bitmap))
            throw EFCreateError(
                Common::Format(QStringLiteral("Nie udało się zapisać obrazu %s: %s"), fileName, writer.errorString()));
        return true;
    });
}

// The PDF page: one unit drawn is one unit of the page.
class TPdfCanvas : public TPageCanvas
{
public:
    TPdfCanvas(QPdfWriter& writer, QPainter& painter, int titleHeight)
        : FWriter(writer)
        , FPainter(painter)
        , FTitleHeight(titleHeight)
    {
    }

    int PageWidth() const override { return FWriter.width(); }
    int PageHeight() const override { return FWriter.height(); }
    int TitleHeight() const override { return FTitleHeight; }

    void DrawTitle(int x, int y, const QString& title) override
    {
        if (!title.isEmpty())
            FPainter.drawText(QRect(x, y, PageWidth() - x, FTitleHeight), Qt::AlignLeft | Qt::AlignTop, title);
    }

    void DrawFrame(
        int left, int top, int right, int bottom, bool topOpen, bool bottomOpen, const QImage& picture) override
    {
        FPainter.setPen(QPen(Qt::black, 2));
        // The pen walks clockwise round the frame. An open end gets no cross line, and the two
        // sides stop one margin, 94 units, short of it.
        QPoint pen = topOpen ? QPoint(right, top + Margin) : QPoint(left, top);
        const auto lineTo = [&](QPoint to) {
            FPainter.drawLine(pen, to);
            pen = to;
        };
        if (!topOpen)
            lineTo(QPoint(right, top));
        if (!bottomOpen) {
            lineTo(QPoint(right, bottom));
            lineTo(QPoint(left, bottom));
        } else {
            lineTo(QPoint(right, bottom - Margin));
            pen = QPoint(left, bottom - Margin);
        }
        lineTo(topOpen ? QPoint(left, top + Margin) : QPoint(left, top));
        // A QRect made from two points includes both, hence the - 1: the picture fills exactly the
        // frame less one margin on each side.
        FPainter.drawImage(
            QRect(QPoint(left + Margin, top + Margin), QPoint(right - Margin - 1, bottom - Margin - 1)), picture);
    }

    void NewPage() override
    {
        if (!FWriter.newPage())
            throw EFCreateError(QStringLiteral("Nie udało się dodać strony dokumentu PDF."));
    }

    void Progress(int rowsDone, int rowsTotal) override
    {
        // SetPosition may raise the user's cancel, which then leaves through PrintBitmapOnPages
        // and SaveAsPdf and ends the document unfinished.
        if (ProgressInfo::TProgressInfoForm* form = ProgressInfo::ProgressInfoForm())
            form->SetPosition(ProgressInfo::RoundHalfEven(100.0 * rowsDone / qMax(rowsTotal, 1)));
    }

private:
    QPdfWriter& FWriter;
    QPainter& FPainter;
    int FTitleHeight;
};

} // namespace

QString PictureFilter(bool withText)
{
    QString filter;
    for (int i = 0; i < PictureTypeCount + (withText ? 1 : 0); ++i)
        filter += QString::fromLatin1(FileTypes[i].Name) + QLatin1Char('|') + QString::fromLatin1(FileTypes[i].Mask)
            + QLatin1Char('|');
    return filter;
}

QString FilterExtension(int filterIndex)
{
    if (filterIndex < 1 || filterIndex > int(std::size(FileTypes)))
        return {};
    return QString::fromLatin1(FileTypes[filterIndex - 1].Extension);
}

QString ChangeFileExt(const QString& fileName, const QString& ext)
{
    const QString current = ProtectedMemory::Info::ExtractFileExt(fileName);
    return fileName.left(fileName.size() - current.size()) + ext;
}

bool ShowSaveDialog(TSaveDialogRequest& request)
{
    return SaveDialogHook() ? SaveDialogHook()(request) : ShowFileDialog(request);
}

void SetSaveDialogHook(TSaveDialogHook hook)
{
    SaveDialogHook() = std::move(hook);
}

QString SaveDialogSettingsFile()
{
    return Library::Common::GetSettingsFolder(true) + QString::fromLatin1(SettingsName) + QStringLiteral(".ini");
}

void SavePrintout(const QImage& bitmap, const QStringList* textSource, QString outputFile, const QString& title)
{
    const QString section = QString::fromLatin1(SettingsName);
    if (outputFile.isEmpty()) {
        // A settings file, so UTF-8: a folder outside Windows-1250 reads back.
        TIniFile settings(SaveDialogSettingsFile(), TIniEncoding::Utf8Bom);
        TSaveDialogRequest request;
        request.Filter = PictureFilter(textSource != nullptr);
        request.InitialDir = settings.ReadString(section, Setting("InitialDir"), QString());
        request.FilterIndex = settings.ReadInteger(section, Setting("FilterIndex"), 1);
        // The comma before the milliseconds keeps the name free of points; ChangeFileExt would
        // take a point for the start of an extension and replace the milliseconds.
        request.FileName = QStringLiteral("Printout ")
            + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH-mm-ss,zzz"));
        if (!ShowSaveDialog(request))
            return;
        // Recorded before the printout is written, so the choice is kept even when the save then
        // fails.
        settings.WriteString(section, Setting("InitialDir"), QFileInfo(request.FileName).absolutePath());
        settings.WriteInteger(section, Setting("FilterIndex"), request.FilterIndex);
        settings.UpdateFile();
        // The type picked in the dialog wins over a typed extension: "a.png" with type 1 becomes
        // "a.pdf".
        outputFile = ChangeFileExt(request.FileName, FilterExtension(request.FilterIndex));
        // A type number outside 1 to 5 has no extension, and the line above would have stripped
        // the typed one, so the name is taken as it came.
        if (FilterExtension(request.FilterIndex).isEmpty())
            outputFile = request.FileName;
    }
    const QString ext = ProtectedMemory::Info::ExtractFileExt(outputFile).toUpper();
    if (ext == QLatin1String(".PDF"))
        SaveAsPdf(bitmap, outputFile, title);
    else if (ext == QLatin1String(".PNG") || ext == QLatin1String(".PRN"))
        SaveAsPng(bitmap, outputFile);
    else if (ext == QLatin1String(".JPG"))
        SaveAsJpeg(bitmap, outputFile);
    else if (ext == QLatin1String(".BMP"))
        SaveAsBmp(bitmap, outputFile);
    else if (ext == QLatin1String(".TXT")) {
        if (!textSource)
            throw EPrintoutSaveError(
                Common::Format(QStringLiteral("Brak tekstu wydruku do zapisania w pliku %s."), outputFile));
        SaveAsText(*textSource, outputFile);
    }
}

void SaveAsPng(const QImage& bitmap, const QString& fileName)
{
    // The engine's own encoder: as fast as RenderPNG's, and with no height
    // limit below the engine's.
    const QByteArray png = RenderingEngine::EncodePng(bitmap);
    if (png.isEmpty())
        throw EPrintoutSaveError(QStringLiteral("Wydruk nie zawiera żadnego wiersza."));
    Common::WholeFile::Write(fileName, png);
}

void SaveAsJpeg(const QImage& bitmap, const QString& fileName)
{
    WritePicture(bitmap, fileName, "jpeg");
}

void SaveAsBmp(const QImage& bitmap, const QString& fileName)
{
    WritePicture(bitmap, fileName, "bmp");
}

void SaveAsText(const QStringList& lines, const QString& fileName)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += Common::Windows1250::Encode(line) + "\r\n";
    Common::WholeFile::Write(fileName, bytes);
}

QFont FitTitleFont(const QString& title, QPaintDevice* device)
{
    QFont font(QString::fromLatin1(TitleFontFamily));
    font.setPointSize(10);
    if (title.isEmpty())
        return font;
    // 378 dots at about 2.953 units each give 1116. The lambda measures the font as it stands at
    // each call, on the target device, so both sides are in page units.
    const int limit = int(TitleMaxDots * Scale);
    const auto width = [&] { return QFontMetrics(font, device).horizontalAdvance(title); };
    // Grows to the first size that reaches the limit; the loop below steps back if that is too
    // wide. A title already too wide at 10 skips the growth and only shrinks, but not below 1,
    // where it may still exceed the limit.
    while (width() < limit && font.pointSize() < MaxTitlePointSize)
        font.setPointSize(font.pointSize() + 1);
    while (width() > limit && font.pointSize() > 1)
        font.setPointSize(font.pointSize() - 1);
    return font;
}

void SaveAsPdf(const QImage& bitmap, const QString& fileName, const QString& title)
{
    // The progress window is a widget: a host without a widget application
    // would be stopped by Qt.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        throw EPrintoutSaveError(QStringLiteral("Zapis do PDF wymaga programu z interfejsem graficznym."));
    ProgressInfo::ShowPdfProgress();
    // Runs on each way out, a cancel or a failed write included, so the window and the wait cursor
    // do not outlive the save.
    const auto hide = qScopeGuard([] { ProgressInfo::HideProgressInfo(); });
    Common::WholeFile::Write(fileName, [&](QIODevice& device) {
        QPdfWriter writer(&device);
        writer.setPageSize(
            QPageSize(QSizeF(PdfPageWidth, PdfPageHeight), QPageSize::Point, QString(), QPageSize::ExactMatch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
        // Has to come before begin and the title font, which both depend on the resolution; at 72
        // per inch one point is one unit.
        writer.setResolution(PdfResolution);
        // Declared after the writer, so that an exception destroys the painter while the device it
        // paints on still exists.
        QPainter painter;
        if (!painter.begin(&writer))
            throw EFCreateError(Common::Format(QStringLiteral("Nie można utworzyć dokumentu PDF %s."), fileName));
        const QFont font = FitTitleFont(title, &writer);
        painter.setFont(font);
        const int titleHeight = title.isEmpty() ? 0 : QFontMetrics(font, &writer).height();
        TPdfCanvas canvas(writer, painter, titleHeight);
        PrintBitmapOnPages(canvas, title, bitmap);
        if (!painter.end())
            throw EFCreateError(Common::Format(QStringLiteral("Nie udało się zakończyć dokumentu PDF %s."), fileName));
        return true;
    });
}

int CutAtBlankRows(const QImage& piece)
{
    const int width = piece.width();
    const auto blank = [&](int y) {
        // Too narrow to have a middle part to test: every row counts as blank, no ink row is found
        // and the piece keeps its height.
        if (width < 30)
            return true;
        const uchar* line = piece.constScanLine(y);
        // Expects one bit per pixel, the leftmost in the top bit of its byte, with a set bit for
        // blank: x = 15 reads the lowest bit of byte 1.
        for (int x = 15; x <= width - 15; ++x)
            if (!((line[x >> 3] >> (7 - (x & 7))) & 1))
                return false;
        return true;
    };
    int blankRow = piece.height() - 1;
    while (blankRow >= 0 && !blank(blankRow))
        --blankRow;
    int inkRow = blankRow;
    while (inkRow >= 0 && blank(inkRow))
        --inkRow;
    if (blankRow < 0 || inkRow < 0)
        return piece.height();
    // In a 100-row piece with ink in rows 90 to 99, blank rows 80 to 89 and ink in row 79, the
    // scans stop at 89 and 79. The cut is 84, so row 84 starts the next piece.
    const int height = (inkRow + blankRow) / 2;
    // Ink in row 0 above a blank row 1 can give 0; returning the full height instead keeps the
    // page loop moving.
    return height >= 1 ? height : piece.height();
}

void PrintBitmapOnPages(TPageCanvas& canvas, const QString& title, const QImage& bitmap)
{
    const int pageWidth = canvas.PageWidth();
    const int pageHeight = canvas.PageHeight();
    const int titleHeight = canvas.TitleHeight();
    const int width = int(bitmap.width() * Scale) + 2 * Margin;
    const int totalRows = bitmap.height();
    QString pieceTitle = title;
    bool continuation = false;
    int firstRow = 0;
    int rows = totalRows;
    int x = 0;
    int y = 0;
    int columnWidth = 0;
    // A bitmap without rows draws nothing, not even its title.
    while (rows > 0) {
        const int height = int(rows * Scale) + (3 * titleHeight) / 2 + 2 * Margin;
        columnWidth = qMax(columnWidth, width);
        // A printout wider than the page still starts at its left edge.
        const int columns = qMax(1, pageWidth / columnWidth);
        // A 384-pixel printout is 1321 units wide: three columns fit in 4961, and the 998 left
        // over make four gaps of 249.
        const int gap = qMax(0, (pageWidth - columns * columnWidth) / (columns + 1));
        if (x == 0)
            x = gap;
        if (y == 0)
            y = Margin;
        const auto nextColumn = [&] {
            y = Margin;
            x += columnWidth + gap;
            // In that example the columns start at 249, 1819 and 3389; a fourth at 4959 would end
            // past the edge, so a new page begins and x returns to the first gap.
            const bool newPage = pageWidth < x + columnWidth;
            if (newPage) {
                canvas.NewPage();
                x = gap;
            }
            return newPage;
        };
        const auto drawTitle = [&] {
            if (!continuation) {
                canvas.DrawTitle(x, y, pieceTitle);
                y += titleHeight + titleHeight / 2;
            }
        };
        const auto piece = [&](int count) { return bitmap.copy(0, firstRow, bitmap.width(), count); };
        if (y + height > pageHeight && height <= pageHeight - Margin && nextColumn())
            continue;
        if (y + height <= pageHeight) {
            drawTitle();
            canvas.DrawFrame(x, y, x + width, y + height, continuation, false, piece(rows));
            y += height + Margin;
            canvas.Progress(totalRows, totalRows);
            break;
        }
        // Taller than a column: a piece as high as a column allows, cut at
        // blank rows, continued in the next column.
        if (y > Margin)
            nextColumn();
        const int available = pageHeight - 2 * Margin - (continuation ? 0 : (3 * titleHeight) / 2);
        // At least one row, so the loop advances even where the title leaves no room. Without a
        // title, 6828 units hold 2312 rows.
        int pieceRows = qBound(1, int(available / Scale), rows);
        if (pieceRows < rows)
            pieceRows = CutAtBlankRows(piece(pieceRows));
        const int pieceHeight = int(pieceRows * Scale);
        // The remaining rows can all fit here although the test above, which adds the margins,
        // failed: 2300 untitled rows take 6979 units from 94, past 7016, yet are fewer than 2312.
        // The frame is then closed.
        const bool last = pieceRows == rows;
        drawTitle();
        canvas.DrawFrame(x, y, x + width, y + pieceHeight, continuation, !last, piece(pieceRows));
        // Advanced only after drawing, because piece() copies from firstRow.
        firstRow += pieceRows;
        rows -= pieceRows;
        canvas.Progress(firstRow, totalRows);
        if (last)
            break;
        nextColumn();
        pieceTitle.clear();
        // From here on no title is drawn and the frames are open at the top.
        continuation = true;
    }
}

} // namespace ProtectedMemory::Viewer::Printer
