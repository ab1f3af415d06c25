#pragma once

#include "Common.Exception.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The general settings of the device API service the printer serves ("0@NA",
// "0?NA"). The last four fields are read only.
struct TOrvaAPIGeneralSettings
{
    int ServiceStateIndex = 0; // 0 off, 1 on
    int ProtocolIndex = 0; // 0 HTTP, 1 HTTPS
    int LoggerStateIndex = 0; // transmission monitor: 0 off, 1 on
    QString ServerCount; // active API servers
    QString TokenExpirationTime; // minutes
    QString TokenRequestCountMax; // token requests allowed within the interval
    QString TokenRequestInterval; // seconds
};

// One server slot (0..9) of the device API ("1@NA", "1?NA").
struct TOrvaAPIServerSettings
{
    QString ServerID;
    QString ServerPort;
    QString MACFilter;
};

// The printer's link to an EFT payment terminal ("@EFT", "?EFT").
struct TECREFTSettings
{
    QString TCPPort;
    QString MACAddress;
    int ModeIndex = 0; // 0 the printer is the server, 1 the client
    QString ServerAddress; // used when the printer is the client
    // RS232: 0 1200, 1 2400, 2 4800, 3 9600, 4 19200, 5 38400, 6 57600,
    // 7 115200.
    int SpeedIndex = 0;
    int FlowControlIndex = 0; // 0 XON/XOFF and RTS/CTS, 1 RTS/CTS, 2 none
    int LoggerStateIndex = 0; // transmission monitor: 0 off, 1 on
};

// A payment order passed through the printer to its terminal ("^q").
// Amounts go out as typed; nothing checks them.
struct TEFTPaymentOrder
{
    int ActionIndex = 0; // 0 check the last transaction, 1 pay
    QString TransactionId; // the receipt number
    QString GrossAmount;
    QString NetAmount;
    QString VATAmount;
    QString CashbackAmount;
    QString CashbackLimit;
    QString CurrencyCode;
    QString AdditionalData;
};

// The terminal's result of an EFT payment ("$q"), the fields as sent; the
// state fields come only with the current transaction's answer.
struct TEFTPaymentResultAnswer
{
    QString Result; // "0" failed, "1" succeeded
    QString ErrorCode;
    QString CardToken;
    QString Acquirer;
    QString TerminalID;
    QString TransactionID;
    QString Amount;
    QString Cashback;
    bool WithState = false;
    QString StateCode;
    QString StateMessage;
};

// An answer that lacks its marker; the message quotes the answer (the key
// reply's as "***").
PELMAR_DECLARE_EXCEPTION(EOrvaAPIInvalid, Exception)

// The device API, the ECR-EFT link, EFT payments and the API server's PFX
// certificate: pure builders and parsers. Text fields go out in the code
// page given, the parsers decode answers with the code page given; numbers
// are plain decimal.
namespace Protocol::Commands::OrvaAPI {

// Requests sent as they stand.
inline const QByteArray GeneralSettingsQuery = QByteArrayLiteral("0?NA");
inline const QByteArray ECREFTSettingsQuery = QByteArrayLiteral("?EFT");
inline const QByteArray EFTAbortCommand = QByteArrayLiteral("2^q"); // checked command, no answer
inline const QByteArray EFTCurrentStateQuery = QByteArrayLiteral("1?q"); // answer with the state fields
inline const QByteArray EFTLastStateQuery = QByteArrayLiteral("2?q"); // answer without them
inline const QByteArray AESKeyQuery = QByteArrayLiteral("?NAAK");

// "0@NA" service "/" protocol "/" monitor "/".
QByteArray BuildGeneralSettingsCommand(int serviceStateIndex, int protocolIndex, int loggerStateIndex);
// "1@NA" slot "/" port "/" filter CR.
QByteArray BuildServerSettingsCommand(int serverIndex, const QString& port, const QString& macFilter, int codePage);
// "1?NA" slot "/".
QByteArray BuildServerSettingsQuery(int serverIndex);
// "@EFT" port "/" MAC CR mode "/" server CR speed "/" flow "/" monitor "/".
QByteArray BuildECREFTSettingsCommand(const TECREFTSettings& settings, int codePage);
// "^q" action "/" receipt CR gross "/" net "/" VAT "/" cashback "/" limit "/"
// currency CR additional data CR.
QByteArray BuildEFTPaymentCommand(const TEFTPaymentOrder& order, int codePage);
// "@NASCP" and the three Base64 texts, each followed by CR.
QByteArray BuildServerCertificateCommand(
    const QByteArray& pfxBase64, const QByteArray& encryptedPasswordBase64, const QByteArray& ivBase64);

// After "0?NA" the seven fields up to "/" each; indexes that are not
// numbers read -1.
TOrvaAPIGeneralSettings ParseGeneralSettings(const QByteArray& answer, int codePage);
// After "1?NA": slot and port up to "/", the filter up to CR.
TOrvaAPIServerSettings ParseServerSettings(const QByteArray& answer, int codePage);
// After "?EFT" the fields in record order; indexes that are not numbers -1.
TECREFTSettings ParseECREFTSettings(const QByteArray& answer, int codePage);
// After "$q" the terminal's result: result, error code, card token,
// acquirer, terminal, transaction, amount and cashback, and with withState
// the state code and message.
TEFTPaymentResultAnswer ParseEFTPaymentResultAnswer(const QByteArray& answer, bool withState, int codePage);
// The result as translated lines: a result line for codes 0 and 1 only,
// then a line for every other field, empty or not.
QStringList ParseEFTPaymentResult(const QByteArray& answer, bool withState, int codePage);
// The key after "@NAAK" up to CR, Base64 padded as needed; empty when the
// printer hands out none.
QByteArray ParseAESKeyReply(const QByteArray& answer);

// The password bytes, zero bytes up to a multiple of 16 (at least one), then
// sixteen bytes of 16: always a non-empty multiple of 16.
QByteArray PadPassword(const QByteArray& password);
// Exactly 16 bytes: cut, or zero-filled.
QByteArray NormalizeIV(const QByteArray& iv);
// Standard Base64 ("=" padded) on one line however long.
QByteArray EncodeBase64SingleLine(const QByteArray& bytes);

} // namespace Protocol::Commands::OrvaAPI
