#pragma once

#include "Common.Exception.h"

#include <QByteArray>
#include <QString>

// The printer's e-receipt and e-document commands: the transaction
// identifier of the open receipt ("@e"), the tax authority's e-receipt hub
// ("@EMF", "?EMF"), the compression of the e-document pictures ("@EPNG",
// "?EPNG"), the e-document database ("?EDB") and the five kinds of e-receipt
// server settings ("@EPAR", "?EPAR"). Every text field goes out in the code
// page given; the parsers take answers already decoded with the input code
// page. Booleans go out as "1" or "0", integers in decimal.

// The tax authority's hub settings.
struct TEReceiptMFHUBSettings
{
    QString ServerAddress;
    QString MaxSize; // bytes of one e-receipt's data, as typed or answered
    // Bit 0 receipt, 1 cancelled receipt, 2 invoice, 3 cancelled invoice,
    // 4 non-fiscal printout, 5 packaging settlement.
    int DocumentTypesFlags = 0;
};

// The picture compression: the numbers of the zlib strategy and level and of
// the libpng filter flags, as texts.
struct TVisualizationParameters
{
    QString Strategy;
    QString CompressionLevel;
    QString Filtering;
};

enum TEDBItemState
{
    edbItem, // "0": an item follows
    edbEndOfData, // "1"
    edbInvalidParameters // "2"
};

// One answer of the database list.
struct TEDBItem
{
    TEDBItemState State = edbItem;
    int ProtocolIndex = 0; // -1 when not a number
    int StateIndex = 0; // -1 when not a number
    QString JPKId;
};

// One kind of e-receipt settings; the builder takes the fields of its kind.
struct TEReceiptSettings
{
    // 0 basic, 1 server address, 2 extended, 3 with the choice of e-documents
    // sent, 4 additional servers.
    int SettingsType = 0;
    int ServerNumber = 0; // 1..5, kind 4
    QString ServerAddress;
    int EncryptionIndex = 0; // 0 no, 1 yes
    int DataFormatIndex = 0; // 0 data, 1 picture and data; the printer counts from 1
    int ProtocolIndex = 0; // 0 the maker's own, 1 the tax authority's hub
    QString Key; // secret
    int ModeIndex = 0; // when the server does not confirm an e-receipt, 0..3
    QString ConfirmationTimeout; // ms
    QString TimeOfDisplayingMessage; // ms
    bool InternetChecking = false;
    int DocumentTypesFlags = 0; // bits as in TEReceiptMFHUBSettings
    // Read only, never sent: bit 0 address changeable from the device menu,
    // 1 by protocol, 2 transaction identifier given automatically,
    // 3 e-documents made by the device, 4 sent to the server.
    int RemoteSettingsFlags = 0;
};

// A malformed answer: its tag missing, or an unknown list state.
PELMAR_DECLARE_EXCEPTION(EEDocumentsInvalid, Exception)

namespace Protocol::Commands::EDocuments {

// Task 0 adds the identifier to the receipt ("@e" identifier CR), 1 with the
// extended command ("3;" protocol digit ";" mode digit "@e" identifier CR,
// then the protocol index "/" and the mode index "/" of those sent), 2
// removes it ("2@e" CR); any other task gives an empty text.
QByteArray BuildTransactionIdCommand(int task, const QString& transactionId, bool sendProtocol, int protocolIndex,
    bool sendMode, int modeIndex, int codePage);

// Size digit ";" types digit "@EMF" address CR, then the size "/" and the
// flags "/" of those sent.
QByteArray BuildMFHUBSettingsCommand(const QString& serverAddress, bool sendMaxSize, const QString& maxSize,
    bool sendDocumentTypes, int documentTypesFlags, int codePage);
// After "?EMF": the address up to CR, the size up to "/", the flags up to
// "/" (0 when not a number).
TEReceiptMFHUBSettings ParseMFHUBSettings(const QString& answer);

// "@EPNG" strategy "/" level "/" filtering "/".
QByteArray BuildVisualizationParametersCommand(
    const QString& strategy, const QString& compressionLevel, const QString& filtering, int codePage);
// After "?EPNG": the three fields up to "/" each, trimmed.
TVisualizationParameters ParseVisualizationParameters(const QString& answer);

// Mode 0 counts, 1 asks for the first item of the list, 2 for the next:
// mode "?EDB" protocol "/" state "/".
QByteArray BuildEDocumentDatabaseQuery(int mode, int protocolIndex, int stateIndex);
// After "?EDB": protocol and state up to "/" each (-1 when not a number),
// the count up to "/" as it stands.
void ParseEDocumentCount(const QString& answer, int& protocolIndex, int& stateIndex, QString& count);
// The character just before the first "?EDB" is the state; an item carries
// protocol, state and JPK identifier up to "/" each after the tag.
TEDBItem ParseEDocumentListItem(const QString& answer);

// Empty for a kind outside 0..4; RemoteSettingsFlags is never sent.
QByteArray BuildEReceiptSettingsCommand(const TEReceiptSettings& settings, int codePage);
// Kind 2 asks with "1?EPAR", 3 with "3?EPAR", 4 with "4?EPAR" server "/",
// every other kind with "?EPAR".
QByteArray BuildEReceiptSettingsQuery(int settingsType, int serverNumber);
// The fields of the kind asked for, after "?EPAR"; fields missing at the end
// read empty, indexes that are not numbers -1 (DataFormatIndex -1 also for
// a format field that is none).
TEReceiptSettings ParseEReceiptSettings(const QString& answer, int settingsType);

} // namespace Protocol::Commands::EDocuments
