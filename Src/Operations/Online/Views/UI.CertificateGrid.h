#pragma once

#include "Protocol.Commands.EReceiptCertificates.h"
#include "UI.Language.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <array>

class TStringGrid;

// Turns a plain string grid into the list of trusted e-receipt
// certificates: a heading row ("Nr", "Skrót SHA-256", "Podmiot", "Ważny
// od", "Ważny do") that follows the interface language, one row per
// certificate, rows drawn in the grid's palette, column widths fitted to the
// text and the grid's width, and the list as text for the clipboard. It is
// made with the grid as its parent and goes with it.
class TCertificateGrid : public QObject
{
    Q_OBJECT
public:
    explicit TCertificateGrid(TStringGrid* grid);
    ~TCertificateGrid() override;

    TStringGrid* Grid() const { return FGrid; }
    const QList<TEReceiptCertificate>& Certificates() const { return FCertificates; }
    // True while Fill writes the cells: selection events then come from the
    // filling, not from the user.
    bool Filling() const { return FFilling; }

    // Row r (from 1) shows certificate r - 1; an empty list keeps one empty
    // row. The columns are fitted afterwards.
    void Fill(const QList<TEReceiptCertificate>& certificates);
    void Clear();
    // Drops every certificate with the fingerprint (ASCII letter case
    // ignored); refills only when one was dropped.
    void RemoveFingerprint(const QString& fingerprint);
    void FitColumns();
    // True and the row's certificate when 1 <= row <= the count; else false
    // and an empty record.
    bool TryGetCertificate(int row, TEReceiptCertificate& certificate) const;
    bool TryGetSelected(TEReceiptCertificate& certificate) const;
    // Four translated lines per certificate ("Skrót SHA-256: ...",
    // "Podmiot: ...", "Ważny od: ...", "Ważny do: ..."), each ended by CR LF,
    // certificates separated by an empty line; empty without certificates.
    QString AsText() const;
    // The five heading texts in the current language.
    void SetHeaders();

protected:
    // The viewport's resizes, which follow the grid's own.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TStringGrid* const FGrid;
    QPointer<QWidget> FViewport;
    QList<TEReceiptCertificate> FCertificates;
    UI::Language::TLanguageListenerId FLangListener = 0;
    bool FFilling = false;
    bool FFitting = false;
};

namespace UI::CertificateGrid {

constexpr int ColumnCount = 5;

// What the column fitting measures on the grid's font (widths in pixels;
// the headings in bold).
struct TColumnMeasures
{
    int Pad = 0; // "00"
    int NumberText = 0; // "99"
    int DateText = 0; // "00-00-0000 00:00"
    int FingerprintText = 0; // 24 times "0"
    int SubjectText = 0; // 20 times "n"
    std::array<int, ColumnCount> Headings {};
};

// The widths of the five columns for the grid's client width: number and
// dates fit their text, the fingerprint takes 45 % of what they leave and
// the subject the rest, each at least its own minimum.
std::array<int, ColumnCount> ColumnWidths(const TColumnMeasures& measures, int clientWidth, int gridLineWidth);

} // namespace UI::CertificateGrid
