#pragma once

#include "Documents.PrintoutLines.h"
#include "Protocol.Commands.NonFiscalPrintouts.h"

#include <QList>
#include <QString>

#include <algorithm>

class TIniFile;

// Printout files (".wnf"): one INI section, "Operacja.TNonFiscalEditorView",
// holding the editor's four settings and its lines; the editor view keeps
// its state under the same keys. Per line three keys follow each other:
// "L<i>Rodzaj" (the kind's ordinal), "L<i>Atrybuty" (the file attribute
// word) and "L<i>Tresc" (the text in readable notation, edge blanks
// escaped), after "Linie" with the line count.
//
// Reading never fails on content: unknown kinds read as text lines, missing
// keys take defaults, and at most MaxLines lines are read whatever "Linie"
// says.
namespace Documents::PrintoutFile {

inline constexpr char EditorSection[] = "Operacja.TNonFiscalEditorView";
constexpr int MaxLines = 10000;
constexpr int DeviceCount = 4; // the header-device profiles, in their order

// The file's own bit order: Large 1, Bold 2, Font2 4, Small 8, Center 16,
// Right 32, DoubleHeight 64, DoubleWidth 128, QuadHeight 256, QuadWidth 512,
// Inverse 1024. Higher bits are ignored on reading.
quint16 AttributesToFileWord(const TNonFiscalLineAttrs& attrs);
TNonFiscalLineAttrs AttributesFromFileWord(qint64 word);

// The readable notation of the text with its edge blanks escaped, and back.
QString EncodeLineText(const QString& text);
QString DecodeLineText(const QString& value);

// The keys of the lines, "Linie" first, in the order they are written.
QList<QPair<QString, QString>> PrintoutLineValues(const QList<TPrintoutLine>& lines);

// A line made of its three stored values (missing ones as their defaults).
TPrintoutLine LineFromValues(int kind, qint64 attributes, const QString& text);

QString LineKey(int index, const char* suffix);

// A store is anything with the INI reading and writing calls (the INI file
// class, a view's state store).
template <typename TStore>
void WritePrintoutLines(TStore& store, const QString& section, const QList<TPrintoutLine>& lines)
{
    for (const auto& [key, value] : PrintoutLineValues(lines))
        store.WriteString(section, key, value);
}

template <typename TStore> QList<TPrintoutLine> ReadPrintoutLines(const TStore& store, const QString& section)
{
    const int count = std::clamp(store.ReadInteger(section, QStringLiteral("Linie"), 0), 0, MaxLines);
    QList<TPrintoutLine> lines;
    lines.reserve(count);
    for (int i = 0; i < count; ++i)
        lines << LineFromValues(store.ReadInteger(section, LineKey(i, "Rodzaj"), 0),
            store.ReadInteger(section, LineKey(i, "Atrybuty"), 0),
            store.ReadString(section, LineKey(i, "Tresc"), QString()));
    return lines;
}

// The same for an INI file, with one pass over the section instead of a
// search per key: a file of many lines reads in linear time.
QList<TPrintoutLine> ReadPrintoutLines(const TIniFile& ini, const QString& section);

// The lines and the mechanism ("Device", 0..3, else 0) of a printout file,
// read as UTF-8 (or as the INI class detects it). False for an empty name,
// a missing file or a file without lines; an unreadable or oversized file
// raises EIniFileError.
bool LoadPrintoutFile(const QString& fileName, QList<TPrintoutLine>& lines, int& device);

// A copy with every text line cut to the characters its attributes hold on
// a printer of lineCharCount columns (wide: the 44-column 80 mm faces).
QList<TPrintoutLine> FitPrintoutLines(const QList<TPrintoutLine>& lines, int lineCharCount, bool wide);

// The lines as the packet builder sends them in printout 200: text "1",
// QR code "249", barcode "252", graphic "250" (its trimmed index), underline
// "254", and "255" for an empty or blank line.
QList<TNonFiscalLine> ToNonFiscalLines(const QList<TPrintoutLine>& lines);

} // namespace Documents::PrintoutFile
