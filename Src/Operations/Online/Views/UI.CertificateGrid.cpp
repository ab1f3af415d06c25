/*
 * Turns a plain string grid into a list of certificates with a heading row, its own painting and
 * columns that follow the width of the view. FCertificates holds the data and the cells are a text
 * copy of it, with certificate i in row i + 1. Fill replaces both together, and Clear and
 * RemoveFingerprint go through it, so the two stay in step. The delegate asks the same list
 * whether there is anything to paint. FitColumns runs after a fill, a change of headings or a
 * resize of the viewport.
 */
#include "UI.CertificateGrid.h"

#include "Protocol.Translation.h"
#include "Translation.h"
#include "UI.StringGrid.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>

namespace UI::CertificateGrid {

// The number and date columns take what their text needs; the fingerprint gets 45 percent of the
// rest and the subject the remainder, neither below its minimum. With number 30, date 124,
// minimums 182 and 154 and no lines, a width of 800 leaves 522, split into 234 and 288. At 500
// just 222 is left, both minimums apply, and the total of 614 is wider than the view.
std::array<int, ColumnCount> ColumnWidths(const TColumnMeasures& m, int clientWidth, int gridLineWidth)
{
    const auto& h = m.Headings;
    const int number = std::max(m.NumberText, h[0]) + m.Pad;
    const int date = std::max({ m.DateText, h[3], h[4] }) + m.Pad;
    const int fingerprintMinimum = std::max(m.FingerprintText, h[1]) + m.Pad;
    const int subjectMinimum = std::max(m.SubjectText, h[2]) + m.Pad;
    const int available = clientWidth - number - 2 * date - 5 * gridLineWidth;
    const int fingerprint = std::max(available * 45 / 100, fingerprintMinimum);
    const int subject = std::max(available - fingerprint, subjectMinimum);
    return { number, fingerprint, subject, date, date };
}

} // namespace UI::CertificateGrid

namespace {

using UI::CertificateGrid::ColumnCount;

// In column order. The texts are kept untranslated so that SetHeaders can translate them afresh
// after a language change.
constexpr const char* HeadingTexts[ColumnCount] = {
    TRANSLATABLE("Nr"),
    TRANSLATABLE("Skrót SHA-256"),
    TRANSLATABLE("Podmiot"),
    TRANSLATABLE("Ważny od"),
    TRANSLATABLE("Ważny do"),
};

// Paints every cell in the colours of the grid's palette: the heading like
// a button in bold, the selected row highlighted, every other data row
// tinted; while there is no certificate, nothing below the heading.
class TCertificateCellDelegate : public QStyledItemDelegate
{
public:
    explicit TCertificateCellDelegate(TCertificateGrid* owner)
        : QStyledItemDelegate(owner)
        , FOwner(owner)
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Colours and font are taken from the grid at the time of painting, so a changed palette
        // or font needs no new delegate.
        const TStringGrid* grid = FOwner->Grid();
        const bool heading = index.row() < grid->FixedRows();
        // The empty row of an empty list is only there for the grid's
        // rows to count from 1: it shows as the grid's empty space.
        if (!heading && FOwner->Certificates().isEmpty()) {
            painter->fillRect(option.rect, grid->palette().color(QPalette::Active, QPalette::Base));
            return;
        }
        const bool selected = (option.state & QStyle::State_Selected) && !FOwner->Certificates().isEmpty();
        UI::StringGrid::PaintCell(painter, option, index, grid->palette(), grid->font(), heading, selected);
    }

    // The text as paint draws it, headings in bold.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        QFont font = FOwner->Grid()->font();
        font.setBold(index.row() < FOwner->Grid()->FixedRows());
        const QFontMetrics metrics(font);
        return QSize(metrics.horizontalAdvance(index.data(Qt::DisplayRole).toString()) + 6, metrics.height());
    }

private:
    // Also the delegate's QObject parent, which deletes the delegate with it, so the pointer stays
    // valid while the delegate lives.
    TCertificateGrid* FOwner;
};

// Equal when only the case of ASCII letters differs.
bool SameIgnoringAsciiCase(const QString& a, const QString& b)
{
    // In ASCII a small letter lies 32 above its capital: 'a' is 97 and 'A' is 65. Other characters
    // must match exactly.
    const auto upper = [](QChar c) { return c >= u'a' && c <= u'z' ? QChar(c.unicode() - 32) : c; };
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (upper(a.at(i)) != upper(b.at(i)))
            return false;
    return true;
}

} // namespace

// The grid becomes the parent of this object and so deletes it.
TCertificateGrid::TCertificateGrid(TStringGrid* grid)
    : QObject(grid)
    , FGrid(grid)
    , FViewport(grid->viewport())
{
    FGrid->SetColCount(ColumnCount);
    FGrid->SetFixedCols(0);
    // One heading row and one row below it, the fewest rows Fill ever leaves.
    FGrid->SetRowCount(2);
    FGrid->SetFixedRows(1);
    FGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    FGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    FGrid->setShowGrid(false);
    FGrid->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    FGrid->setItemDelegate(new TCertificateCellDelegate(this));
    FViewport->installEventFilter(this);
    SetHeaders();
    Clear();
    FLangListener = UI::Language::AddLanguageListener([this] { SetHeaders(); });
}

TCertificateGrid::~TCertificateGrid()
{
    // The listener's lambda holds this object's address, so it must be gone before the object is;
    // a later language change would otherwise call into freed memory.
    UI::Language::RemoveLanguageListener(FLangListener);
    if (FViewport)
        FViewport->removeEventFilter(this);
}

void TCertificateGrid::SetHeaders()
{
    for (int column = 0; column < ColumnCount; ++column)
        FGrid->SetCells(column, 0, Translate(HeadingTexts[column]));
    // The widths hold the headings' widths, which the language changes.
    FitColumns();
}

void TCertificateGrid::Fill(const QList<TEReceiptCertificate>& certificates)
{
    FFilling = true;
    try {
        // Replaced before the cells, because the delegate looks at this list to decide whether
        // rows are painted at all.
        FCertificates = certificates;
        // Three certificates give 4 rows; none gives 2, the heading and one blank row.
        FGrid->SetRowCount(int(std::max<qsizetype>(FCertificates.size() + 1, 2)));
        for (int i = 0; i < FCertificates.size(); ++i) {
            const TEReceiptCertificate& c = FCertificates.at(i);
            const int row = i + 1;
            FGrid->SetCells(0, row, QString::number(row));
            FGrid->SetCells(1, row, c.Fingerprint);
            FGrid->SetCells(2, row, c.Subject);
            FGrid->SetCells(3, row, c.ValidFrom);
            FGrid->SetCells(4, row, c.ValidTo);
        }
        // The row kept for an empty list may still hold the text of a former first certificate.
        if (FCertificates.isEmpty())
            for (int column = 0; column < ColumnCount; ++column)
                FGrid->SetCells(column, 1, QString());
        FGrid->viewport()->update();
    } catch (...) {
        // The flag is cleared on this path too, or one failed fill would leave it set for good.
        FFilling = false;
        throw;
    }
    FFilling = false;
    FitColumns();
}

void TCertificateGrid::Clear()
{
    Fill({});
}

void TCertificateGrid::RemoveFingerprint(const QString& fingerprint)
{
    // Takes out every certificate with this fingerprint. The refill then renumbers the rows;
    // without a match the grid is not touched.
    const qsizetype removed = FCertificates.removeIf(
        [&](const TEReceiptCertificate& c) { return SameIgnoringAsciiCase(c.Fingerprint, fingerprint); });
    if (removed > 0)
        Fill(QList<TEReceiptCertificate>(FCertificates));
}

void TCertificateGrid::FitColumns()
{
    // Setting a width can make a scroll bar appear or vanish, which resizes the viewport and leads
    // back here through eventFilter. The flag stops that loop.
    if (FFitting)
        return;
    FFitting = true;
    const QFontMetrics plain(FGrid->font());
    QFont boldFont = FGrid->font();
    boldFont.setBold(true);
    const QFontMetrics bold(boldFont);
    UI::CertificateGrid::TColumnMeasures measures;
    measures.Pad = plain.horizontalAdvance(QStringLiteral("00"));
    measures.NumberText = plain.horizontalAdvance(QStringLiteral("99"));
    measures.DateText = plain.horizontalAdvance(QStringLiteral("00-00-0000 00:00"));
    // A floor of 24 digits, less than the 64 a SHA-256 takes in hexadecimal, so a narrow column
    // shows just a part.
    measures.FingerprintText = plain.horizontalAdvance(QString(24, QLatin1Char('0')));
    measures.SubjectText = plain.horizontalAdvance(QString(20, QLatin1Char('n')));
    for (int column = 0; column < ColumnCount; ++column)
        measures.Headings[column] = bold.horizontalAdvance(FGrid->Cells(column, 0));
    const std::array<int, ColumnCount> widths
        = UI::CertificateGrid::ColumnWidths(measures, FGrid->viewport()->width(), FGrid->showGrid() ? 1 : 0);
    for (int column = 0; column < ColumnCount; ++column)
        FGrid->setColumnWidth(column, widths[column]);
    FFitting = false;
}

bool TCertificateGrid::TryGetCertificate(int row, TEReceiptCertificate& certificate) const
{
    // Row 0 is the heading, so row 1 is entry 0. The blank row of an empty list fails the test,
    // since 1 is greater than 0.
    if (row >= 1 && row <= FCertificates.size()) {
        certificate = FCertificates.at(row - 1);
        return true;
    }
    // The caller's variable is reset, so it does not keep an earlier certificate after a false
    // result.
    certificate = TEReceiptCertificate();
    return false;
}

bool TCertificateGrid::TryGetSelected(TEReceiptCertificate& certificate) const
{
    return TryGetCertificate(FGrid->currentRow(), certificate);
}

QString TCertificateGrid::AsText() const
{
    using Protocol::Translation::TranslateLine;
    const QString lineEnd = QStringLiteral("\r\n");
    QString text;
    for (qsizetype i = 0; i < FCertificates.size(); ++i) {
        const TEReceiptCertificate& c = FCertificates.at(i);
        // A certificate's four lines end with a line end already, so this extra one makes a blank
        // line between two certificates. An empty list gives an empty text.
        if (i > 0)
            text += lineEnd;
        text += TranslateLine(QStringLiteral("Skrót SHA-256: ") + c.Fingerprint) + lineEnd;
        text += TranslateLine(QStringLiteral("Podmiot: ") + c.Subject) + lineEnd;
        text += TranslateLine(QStringLiteral("Ważny od: ") + c.ValidFrom) + lineEnd;
        text += TranslateLine(QStringLiteral("Ważny do: ") + c.ValidTo) + lineEnd;
    }
    return text;
}

bool TCertificateGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FViewport && event->type() == QEvent::Resize && !FFitting)
        FitColumns();
    // The base class returns false, so the viewport still handles the resize itself.
    return QObject::eventFilter(watched, event);
}
