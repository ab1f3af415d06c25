/*
 * Turns e-receipt and e-document requests into the printer's command bytes and reads its answers
 * back into plain structs and values. The builders join fields with CR and slash terminators and
 * then encode the text, or return an empty array for a kind they do not know. The parsers first
 * move a cursor past the answer's tag, raising EEDocumentsInvalid when it is missing, and then
 * take fields one after another, so the order of the statements is the wire format. Nothing is
 * kept between calls, so the caller must parse an answer with the same kind it used for the query.
 */
#include "Protocol.Commands.EDocuments.h"

#include "Common.Format.h"
#include "Protocol.Commands.Fields.h"
#include "Protocol.Commands.Reads.h"
#include "Protocol.Commands.TextFields.h"
#include "Protocol.Encoding.h"
#include "Protocol.Translation.h"
#include "Translation.h"

#include <limits>

namespace Protocol::Commands::EDocuments {

namespace {

using Fields::IntOr;
using Protocol::Encoding::EncodeForPrinter;
using TextFields::CR;
using TextFields::Slash;

QString Digit(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

// Takes 64 bits so that the data format index plus one, sent by BuildEReceiptSettingsCommand, fits
// even for the largest int.
QString Number(qint64 value)
{
    return QString::number(value);
}

// Places the cursor just past the tag; the message is the Polish text the
// handler translates.
void StartAt(TReadCursor& cursor, const QString& answer, const QString& tag, const char* message)
{
    cursor.Init(answer);
    if (!cursor.SkipTo(tag))
        throw EEDocumentsInvalid(QString::fromUtf8(message));
}

// The printer counts the data formats from 1; a field that is no number
// counts as 0 and so gives -1, as does the one number without a predecessor.
int FormatIndexOf(const QString& field)
{
    const int number = IntOr(field, 0);
    // A field "2" gives index 1. The smallest int is caught first because subtracting one from it
    // would overflow.
    return number > std::numeric_limits<int>::min() ? number - 1 : -1;
}

} // namespace

QByteArray BuildTransactionIdCommand(int task, const QString& transactionId, bool sendProtocol, int protocolIndex,
    bool sendMode, int modeIndex, int codePage)
{
    QString command;
    switch (task) {
    case 0:
        command = QStringLiteral("@e") + transactionId + CR;
        break;
    case 1:
        // The two digits announce which fields follow the identifier. With protocol index 1 sent,
        // no mode and identifier X, the text is "3;1;0@eX", CR, "1/".
        command = QStringLiteral("3;") + Digit(sendProtocol) + QStringLiteral(";") + Digit(sendMode)
            + QStringLiteral("@e") + transactionId + CR;
        // Must test the same flag as the first digit above; a field sent without its digit, or
        // left out despite it, would shift what follows.
        if (sendProtocol)
            command += Number(protocolIndex) + Slash;
        if (sendMode)
            command += Number(modeIndex) + Slash;
        break;
    case 2:
        command = QStringLiteral("2@e") + CR;
        break;
    default:
        // An unknown task skips the encoding and gives an empty array, which the caller can tell
        // from a real command.
        return {};
    }
    return EncodeForPrinter(command, codePage);
}

QByteArray BuildMFHUBSettingsCommand(const QString& serverAddress, bool sendMaxSize, const QString& maxSize,
    bool sendDocumentTypes, int documentTypesFlags, int codePage)
{
    // A size of 2048 without document types gives "1;0@EMF", the address, CR and "2048/".
    QString command = Digit(sendMaxSize) + QStringLiteral(";") + Digit(sendDocumentTypes) + QStringLiteral("@EMF")
        + serverAddress + CR;
    if (sendMaxSize)
        command += maxSize + Slash;
    if (sendDocumentTypes)
        command += Number(documentTypesFlags) + Slash;
    return EncodeForPrinter(command, codePage);
}

TEReceiptMFHUBSettings ParseMFHUBSettings(const QString& answer)
{
    TReadCursor cursor;
    StartAt(cursor, answer, QStringLiteral("?EMF"), TRANSLATABLE("Brak znacznika ?EMF w odpowiedzi"));
    TEReceiptMFHUBSettings settings;
    // The address ends at CR and not at a slash, so an address that contains slashes comes back
    // whole.
    settings.ServerAddress = cursor.TakeTo(CR);
    settings.MaxSize = cursor.TakeTo(Slash);
    settings.DocumentTypesFlags = IntOr(cursor.TakeTo(Slash), 0);
    return settings;
}

QByteArray BuildVisualizationParametersCommand(
    const QString& strategy, const QString& compressionLevel, const QString& filtering, int codePage)
{
    return EncodeForPrinter(
        QStringLiteral("@EPNG") + strategy + Slash + compressionLevel + Slash + filtering + Slash, codePage);
}

TVisualizationParameters ParseVisualizationParameters(const QString& answer)
{
    TReadCursor cursor;
    StartAt(cursor, answer, QStringLiteral("?EPNG"), TRANSLATABLE("Brak znacznika ?EPNG w odpowiedzi"));
    TVisualizationParameters parameters;
    // Blanks around the three values are dropped here, unlike in the other parsers, which keep
    // text fields as answered.
    parameters.Strategy = cursor.TakeTo(Slash).trimmed();
    parameters.CompressionLevel = cursor.TakeTo(Slash).trimmed();
    parameters.Filtering = cursor.TakeTo(Slash).trimmed();
    return parameters;
}

QByteArray BuildEDocumentDatabaseQuery(int mode, int protocolIndex, int stateIndex)
{
    // Digits, signs, the tag and slashes are all plain ASCII, so no code page is needed. Mode 1
    // with protocol 0 and state 2 gives "1?EDB0/2/".
    return (Number(mode) + QStringLiteral("?EDB") + Number(protocolIndex) + Slash + Number(stateIndex) + Slash)
        .toLatin1();
}

void ParseEDocumentCount(const QString& answer, int& protocolIndex, int& stateIndex, QString& count)
{
    // Cleared before the tag is looked for, so the caller holds no old count when StartAt raises.
    // The two indexes keep their former values in that case.
    count.clear();
    TReadCursor cursor;
    StartAt(cursor, answer, QStringLiteral("?EDB"), TRANSLATABLE("Brak znacznika ?EDB w odpowiedzi"));
    protocolIndex = IntOr(cursor.TakeTo(Slash), -1);
    stateIndex = IntOr(cursor.TakeTo(Slash), -1);
    count = cursor.TakeTo(Slash);
}

TEDBItem ParseEDocumentListItem(const QString& answer)
{
    TEDBItem item;
    const QString tag = QStringLiteral("?EDB");
    const qsizetype at = answer.indexOf(tag);
    // The state digit stands just before the tag, so a tag at the very start
    // is as good as none.
    if (at <= 0)
        throw EEDocumentsInvalid(QStringLiteral(TRANSLATABLE("Brak znacznika ?EDB w odpowiedzi")));
    // In "0?EDB1/2/ABC/" the tag is found at 1, so the state is the character at 0.
    const QChar state = answer.at(at - 1);
    if (state == QLatin1Char('1')) {
        // The item goes back with its default indexes of 0, which look like real ones, so the
        // caller must check State before using the other fields.
        item.State = edbEndOfData;
        return item;
    }
    if (state == QLatin1Char('2')) {
        item.State = edbInvalidParameters;
        return item;
    }
    if (state != QLatin1Char('0'))
        throw EEDocumentsInvalid(Common::Format(Protocol::Translation::TranslateText(QStringLiteral(
                                                    TRANSLATABLE("Nieznany status listy e-dokumentów: %s"))),
            state));
    TReadCursor cursor;
    cursor.Init(answer);
    // The result needs no check, since indexOf has already found the tag.
    cursor.SkipTo(tag);
    item.ProtocolIndex = IntOr(cursor.TakeTo(Slash), -1);
    item.StateIndex = IntOr(cursor.TakeTo(Slash), -1);
    item.JPKId = cursor.TakeTo(Slash);
    return item;
}

QByteArray BuildEReceiptSettingsCommand(const TEReceiptSettings& settings, int codePage)
{
    // The part shared by kinds 0, 2 and 3. The format index goes out one higher: 0 is sent as 1,
    // and the -1 of an unreadable field as 0, which FormatIndexOf reads back as -1.
    const QString server = Number(settings.EncryptionIndex) + Slash + Number(qint64(settings.DataFormatIndex) + 1)
        + Slash + Number(settings.ProtocolIndex) + Slash + settings.Key + CR;
    // The part shared by kinds 2 and 3, which follows the server part directly.
    const QString mode = Number(settings.ModeIndex) + Slash + settings.ConfirmationTimeout + Slash
        + settings.TimeOfDisplayingMessage + Slash + Digit(settings.InternetChecking) + Slash;
    QString command;
    switch (settings.SettingsType) {
    case 0:
        command = QStringLiteral("@EPAR") + settings.ServerAddress + CR + server;
        break;
    case 1:
        command = QStringLiteral("1@EPAR") + settings.ServerAddress + CR;
        break;
    case 2:
        // Kind 2 sends no address but keeps its CR, so the fields behind it stay in their places.
        command = QStringLiteral("2@EPAR") + CR + server + mode;
        break;
    case 3:
        command = QStringLiteral("3@EPAR") + settings.ServerAddress + CR + server + mode
            + Number(settings.DocumentTypesFlags) + Slash;
        break;
    case 4:
        command = QStringLiteral("4@EPAR") + Number(settings.ServerNumber) + Slash + settings.ServerAddress + CR
            + settings.Key + CR;
        break;
    default:
        return {};
    }
    return EncodeForPrinter(command, codePage);
}

QByteArray BuildEReceiptSettingsQuery(int settingsType, int serverNumber)
{
    switch (settingsType) {
    case 2:
        // The extended settings are asked for with the kind-1 query.
        return QByteArrayLiteral("1?EPAR");
    case 3:
        return QByteArrayLiteral("3?EPAR");
    case 4:
        return "4?EPAR" + QByteArray::number(serverNumber) + "/";
    default:
        return QByteArrayLiteral("?EPAR");
    }
}

// The layouts nest: kind 4 has its own, the others begin with the server fields, kinds 2 and 3 go
// on with the mode fields, and kind 3 adds the flags. The kind comes from the caller and is not
// checked against the answer. Fields the kind does not reach keep the struct's defaults.
TEReceiptSettings ParseEReceiptSettings(const QString& answer, int settingsType)
{
    TReadCursor cursor;
    StartAt(cursor, answer, QStringLiteral("?EPAR"), TRANSLATABLE("Brak znacznika ?EPAR w odpowiedzi"));
    TEReceiptSettings settings;
    settings.SettingsType = settingsType;
    if (settingsType == 4) {
        settings.ServerNumber = IntOr(cursor.TakeTo(Slash), 0);
        settings.ServerAddress = cursor.TakeTo(CR);
        settings.Key = cursor.TakeTo(CR);
        return settings;
    }
    settings.ServerAddress = cursor.TakeTo(CR);
    settings.EncryptionIndex = IntOr(cursor.TakeTo(Slash), -1);
    settings.DataFormatIndex = FormatIndexOf(cursor.TakeTo(Slash));
    settings.ProtocolIndex = IntOr(cursor.TakeTo(Slash), -1);
    settings.Key = cursor.TakeTo(CR);
    if (settingsType != 2 && settingsType != 3)
        return settings;
    settings.ModeIndex = IntOr(cursor.TakeTo(Slash), -1);
    settings.ConfirmationTimeout = cursor.TakeTo(Slash);
    settings.TimeOfDisplayingMessage = cursor.TakeTo(Slash);
    // Anything but "1", a missing field included, reads as off.
    settings.InternetChecking = cursor.TakeTo(Slash) == QLatin1String("1");
    if (settingsType != 3)
        return settings;
    // Five separate fields, the first one for bit 0: "1/0/1/0/0/" gives 1 + 4 = 5. Each pass takes
    // its field whether it is set or not, which leaves the cursor at the document types.
    for (int bit = 0; bit < 5; ++bit)
        if (cursor.TakeTo(Slash) == QLatin1String("1"))
            settings.RemoteSettingsFlags |= 1 << bit;
    settings.DocumentTypesFlags = IntOr(cursor.TakeTo(Slash), 0);
    return settings;
}

} // namespace Protocol::Commands::EDocuments
