/*
 * Turns a decoded DLE or ENQ status into display lines. Each status has a header and a table that
 * pairs a label with a pointer to the matching bool member, and one template walks either table,
 * so a further flag needs a table row and the new array size but no new code.
 */
#include "Protocol.Commands.StatusBytes.h"

#include "Protocol.Commands.Reads.h"
#include "Translation.h"

namespace Protocol::Commands::StatusBytes {

// The dash is an em dash.
const char* const DleHeader = TRANSLATABLE("DLE — status drukarki:");
const std::array<TFlagRow<TDleStatus>, 3> DleFlagRows = { {
    { TRANSLATABLE("Drukarka w trybie online"), &TDleStatus::OnLine },
    { TRANSLATABLE("Brak papieru"), &TDleStatus::OutOfPaper },
    { TRANSLATABLE("Błąd urządzenia"), &TDleStatus::DeviceError },
} };

const char* const EnqHeader = TRANSLATABLE("ENQ — status drukarki:");
const std::array<TFlagRow<TEnqStatus>, 4> EnqFlagRows = { {
    { TRANSLATABLE("Drukarka fiskalna"), &TEnqStatus::PrinterIsFiscal },
    { TRANSLATABLE("Ostatni rozkaz wykonany poprawnie"), &TEnqStatus::LastCommandOK },
    { TRANSLATABLE("Paragon otwarty"), &TEnqStatus::ReceiptIsOpen },
    { TRANSLATABLE("Ostatni paragon poprawny"), &TEnqStatus::LastReceiptOK },
} };

namespace {

// The status type ties the table to the status: DLE rows cannot be used with an ENQ status, as the
// member pointers would not compile.
template <typename TStatus, size_t N>
QStringList Describe(const char* header, const std::array<TFlagRow<TStatus>, N>& rows, const TStatus& status)
{
    using Protocol::Commands::Reads::AddLine;
    QStringList lines;
    AddLine(lines, QString::fromUtf8(header));
    // Lines come out in table order. The member pointer picks the row's flag from the status, so
    // OutOfPaper being false gives "  Brak papieru: NIE".
    for (const TFlagRow<TStatus>& row : rows)
        AddLine(lines,
            QStringLiteral("  ") + QString::fromUtf8(row.Label) + QStringLiteral(": ")
                + (status.*row.Flag ? QStringLiteral("TAK") : QStringLiteral("NIE")));
    return lines;
}

} // namespace

QStringList DescribeDleStatus(const TDleStatus& status)
{
    return Describe(DleHeader, DleFlagRows, status);
}

QStringList DescribeEnqStatus(const TEnqStatus& status)
{
    return Describe(EnqHeader, EnqFlagRows, status);
}

} // namespace Protocol::Commands::StatusBytes
