#pragma once

#include "Common.Exception.h"

#include <QByteArray>
#include <QString>

// Stored e-documents (a signed JWS with an optional PNG visualisation), read
// in chunks ("!e"). The download loop is the device session's.

enum TEDocumentMode
{
    edmInit, // "0"
    edmNext, // "1"
    edmRetry // "2"
};

struct TEDocumentRequest
{
    TEDocumentMode Mode = edmInit;
    QString MaxDataSize; // sent with edmInit only
    int NumberTypeIndex = 0; // 0 by JPK identifier, 1 by printout number
    QString Number;
    // 0 JWS, 1 visualisation, 2 visualisation without graphics, 3 JWS and
    // visualisation, 4 JWS and visualisation without graphics.
    int ContentsIndex = 0;
};

enum TEDocumentState
{
    edsData, // "0"
    edsEndOfData, // "1"
    edsNoData, // "2"
    edsProcessing, // "3"
    edsInvalidParameters, // "4"
    edsPreviousPending, // "8"
    edsError, // "9"
    edsInvalidData // anything else
};

enum TEDocumentDataType
{
    edtUnknown,
    edtJWS, // "0"
    edtPNG // "1"
};

struct TEDocumentChunk
{
    TEDocumentState State = edsData;
    QString Number;
    TEDocumentDataType DataType = edtUnknown;
    int TotalSize = 0;
    int Position = 0;
    QByteArray Data;
};

struct TEDocumentDownload
{
    TEDocumentState State = edsData;
    QString Number; // the last non-empty one
    QByteArray JWS; // JWS chunks joined
    QByteArray PNGBase64; // PNG chunks joined, still Base64
};

PELMAR_DECLARE_EXCEPTION(EEDocumentReadInvalid, Exception)

namespace Protocol::Commands::EDocumentRead {

// "[<max size>]!e<mode>/<number type>/<number>/<contents>/", no CR.
QByteArray BuildEDocumentRequest(const TEDocumentRequest& params, int codePage);

// Raises EEDocumentReadInvalid without "!e".
TEDocumentChunk ParseEDocumentAnswer(const QByteArray& answer);

// An e-document's JPK is one fiscal document (a receipt, an invoice): some
// kilobytes, a few hundred for the longest. These bounds leave it ample
// room, while a small compressed answer no longer becomes gigabytes of text.
// The payload, inflated or not, in bytes:
inline constexpr qsizetype MaxJPKPayloadSize = qsizetype(1) * 1024 * 1024;
// The laid-out JSON, in characters (a layout takes a real document to less
// than twice its size); a longer layout is not made.
inline constexpr qsizetype MaxJPKTextLength = qsizetype(2) * 1024 * 1024;

// The payload part of "header.payload.signature", inflated when the header's
// JPK metadata names DEFLATE compression. The signature is not checked.
// Raises EEDocumentReadInvalid on a text without two dots or a payload over
// MaxJPKPayloadSize, and the decompression error on corrupt data or one that
// inflates beyond it.
QByteArray DecodeJWSPayload(const QByteArray& jws);

// What the JPK page shows of a JWS: the payload as UTF-8 (Windows-1250 when
// it is not valid UTF-8), laid out when it is JSON. A payload that cannot be
// extracted gives "Nie udało się wyodrębnić dokumentu JPK: " and the reason;
// one whose layout would pass MaxJPKTextLength is shown as it came, after a
// line that says so. Never longer than MaxJPKTextLength plus
// MaxJPKPayloadSize and that line.
QString JPKText(const QByteArray& jws);

} // namespace Protocol::Commands::EDocumentRead
