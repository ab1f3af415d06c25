/*
 * Drives the customer and operator displays from one table: a row holds the list text, the command
 * number and marker, and the kind of data that follows. The spec is filled from the table in row
 * order and the builder indexes the same table, so the position in the list is the row number.
 * Both accept operation 26 alone.
 */
#include "Protocol.Commands.ComboMemo.h"

#include "Protocol.Encoding.h"
#include "Translation.h"

#include <QRegularExpression>

#include <array>

namespace Protocol::Commands::ComboMemo {

namespace {

// Selects what follows the marker. It also decides whether the item uses the memo, so a new kind
// that carries text must be added both to the test in TryGetComboMemoSpec and to the switch in
// BuildComboMemoCommand.
enum TDisplayData
{
    ddNone,
    ddClear, // the byte FF
    ddClearAndText, // FF, then the encoded text
    ddText, // the encoded text
    ddLines, // the text's lines up to the last one that is not blank, each ended by CR
};

struct TDisplayItem
{
    const char* Item; // Polish; translated when shown
    // Not unique: the clearing row and the text-on-both-displays row share 2 and differ only in
    // their data.
    int Code;
    const char* Marker;
    TDisplayData Data;
    bool RequestHasCRC;
};

// The row order is the item index the caller passes back; moving a row moves the command with its
// caption.
constexpr std::array<TDisplayItem, 17> DisplayItems = { {
    { TRANSLATABLE("Wyczyszczenie"), 2, "$d", ddClear, false },
    { TRANSLATABLE("Tryb zegara i daty"), 3, "$d", ddNone, false },
    { TRANSLATABLE("Tryb kasowy"), 4, "$d", ddNone, false },
    { TRANSLATABLE("Tryb ceny, nazwy i podsumy"), 8, "$d", ddNone, false },
    { TRANSLATABLE("Tryb nazwy i podsumy"), 9, "$d", ddNone, false },
    { TRANSLATABLE("Tekst na obu wyświetlaczach"), 2, "$d", ddClearAndText, false },
    { TRANSLATABLE("Tekst na wyświetlaczu operatora"), 5, "$d", ddClearAndText, false },
    { TRANSLATABLE("Tekst w 1 linii wyświetlacza klienta"), 101, "$d", ddText, false },
    { TRANSLATABLE("Tekst w 2 linii wyświetlacza klienta"), 102, "$d", ddText, false },
    { TRANSLATABLE("Tekst w 3 linii wyświetlacza klienta"), 103, "$d", ddText, false },
    { TRANSLATABLE("Tekst w 4 linii wyświetlacza klienta"), 104, "$d", ddText, false },
    { TRANSLATABLE("Tekst w 5 linii wyświetlacza klienta"), 105, "$d", ddText, false },
    { TRANSLATABLE("Tekst w 6 linii wyświetlacza klienta"), 106, "$d", ddText, false },
    { TRANSLATABLE("Tekst w 7 linii wyświetlacza klienta"), 107, "$d", ddText, false },
    { TRANSLATABLE("Tekst w 8 linii wyświetlacza klienta"), 108, "$d", ddText, false },
    { TRANSLATABLE("Tekst na wyświetlaczu klienta"), 0, "!d", ddLines, true },
    { TRANSLATABLE("Wyłączenie wyświetlacza klienta"), 1, "!d", ddNone, true },
} };

// Added as a raw byte next to the encoded text, never passed through the code-page encoder.
constexpr char ClearByte = char(0xFF);

QByteArray DisplayLines(const QString& text, int codePage)
{
    // CR LF stands first in the pattern so that it counts as one break; otherwise it would yield
    // an extra empty line.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    const QStringList lines = text.split(lineBreak);
    qsizetype last = lines.size() - 1;
    // Only blank lines at the end are dropped; those in between keep their place. "a", "", "b", ""
    // is cut to three lines, and a wholly blank text leaves last at -1 and no data.
    while (last >= 0 && lines[last].trimmed().isEmpty())
        --last;
    QByteArray data;
    for (qsizetype i = 0; i <= last; ++i)
        data += Protocol::Encoding::EncodeForPrinter(lines[i], codePage) + '\r';
    return data;
}

} // namespace

bool TryGetComboMemoSpec(int operationId, TComboMemoSpec& spec)
{
    spec = {};
    if (operationId != 26)
        return false;
    spec.ComboLabel = TRANSLATABLE("Operacja wyświetlacza");
    spec.MemoLabel = TRANSLATABLE("Treść");
    for (const TDisplayItem& item : DisplayItems) {
        // Appended in step with UsesMemo, so both lists have one entry per row.
        spec.Items << QString::fromUtf8(item.Item);
        spec.UsesMemo << (item.Data == ddClearAndText || item.Data == ddText || item.Data == ddLines);
    }
    return true;
}

TComboMemoCommand BuildComboMemoCommand(int operationId, int itemIndex, const QString& text, int codePage)
{
    TComboMemoCommand command;
    // The default command has empty Data, which tells the caller that there is nothing to send.
    if (operationId != 26 || itemIndex < 0 || itemIndex >= int(DisplayItems.size()))
        return command;
    const TDisplayItem& item = DisplayItems[size_t(itemIndex)];
    command.RequestHasCRC = item.RequestHasCRC;
    QByteArray data;
    switch (item.Data) {
    case ddNone:
        break;
    case ddClear:
        data = QByteArray(1, ClearByte);
        break;
    case ddClearAndText:
        data = ClearByte + Protocol::Encoding::EncodeForPrinter(text, codePage);
        break;
    case ddText:
        data = Protocol::Encoding::EncodeForPrinter(text, codePage);
        break;
    case ddLines:
        data = DisplayLines(text, codePage);
        break;
    }
    // The text-line rows thus give, for example, "101$d" and the text, while the switch-off row
    // gives "1!d" alone.
    command.Data = QByteArray::number(item.Code) + item.Marker + data;
    return command;
}

} // namespace Protocol::Commands::ComboMemo
