#pragma once

#include <QByteArray>
#include <QString>

// What the fiscalization view gathers for its one command. The index fields
// hold the item index as chosen (-1 for none), sent as it is.
struct TFiscalizationParams
{
    int ProtocolIdx = 0; // 0 Polish, 1 Macedonian, 2 on-line first fiscalization, 3 on-line after a memory change
    int ModeIdx = 0; // 0 training entry (RAM), 1 fiscal entry (EPROM)
    QString NIP1;
    QString NIP2; // protocol 1 only
    int DeviceCategoryIdx = -1;
    int UseTypeIdx = 0;
    int OwnershipTypeIdx = 0;
    int NumberingTypeIdx = 0;
    QString TaxOfficeCode;
    QString TaxOfficeText; // print-text markup
    QString ServicePointText; // print-text markup
    QString ServicemanName;
    QString ServicemanSurname;
    QString ServicemanIdentifierNumber;
    bool ApplyIdentifierPatch = false; // the first "Ł" of the identifier in UTF-8, for older devices
    QString FileNumber; // protocol 3 only
    QString ServicePointTaxPayerID;
};

// The fields of the command, to name one that cannot be sent.
enum class TFiscalizationField
{
    None,
    NIP1,
    NIP2,
    TaxOfficeCode,
    TaxOfficeText,
    ServicePointText,
    ServicemanName,
    ServicemanSurname,
    ServicemanIdentifierNumber,
    FileNumber,
    ServicePointTaxPayerID,
};

// The command that writes the taxpayer's NIP ("$n") or fiscalizes an
// on-line printer ("@f"), and the answer that holds the stored NIP.
namespace Protocol::Commands::Fiscalization {

inline constexpr int ProtocolPolish = 0;
inline constexpr int ProtocolMacedonian = 1;
inline constexpr int ProtocolOnlineFirst = 2;
inline constexpr int ProtocolOnlineAfterMemoryChange = 3;
// The device category whose number differs on a first fiscalization.
inline constexpr int TicketMachineCategory = 7;

// Every text in the code page; only the NIPs are trimmed. With the patch the
// identifier's first "Ł" goes as the bytes C5 81 and the rest in the code
// page. An unknown protocol gives an empty command.
QByteArray BuildFiscalizationCommand(const TFiscalizationParams& params, int codePage);

QByteArray BuildReadNIPRequest();
// The fifth CR-ended field after "1$I"; empty without the marker.
QString ParseNIPAnswer(const QByteArray& answer, int codePage);

// Ten digits once every "-" is gone, the weighted sum of the first nine
// (6, 5, 7, 2, 3, 4, 5, 6, 7) modulo 11 being the tenth (a remainder of 10
// is never valid).
bool IsValidNIP(const QString& text);

// A control character (below the blank, or DEL) would end a field early or
// start a frame inside the printer. Print-text markup may hold LF between
// lines and the codes ESC "+", "|" or ">" at a line's start.
bool HoldsControlCharacter(const QString& text, bool printTextMarkup);

// The first field the protocol's command carries that holds a control
// character (NIPs as trimmed); None when every field can be sent.
TFiscalizationField FieldWithControlCharacter(const TFiscalizationParams& params);

} // namespace Protocol::Commands::Fiscalization
