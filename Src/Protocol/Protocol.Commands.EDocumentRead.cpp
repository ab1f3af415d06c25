/*
 * Builds the requests for reading an e-document, splits each answer into a chunk, and turns a JWS
 * document into readable JPK text. One answer yields one chunk, and joining the chunks' data is
 * left to the caller. The text step needs the whole JWS, since it looks for the dots between its
 * parts. Nothing is kept between calls.
 */
#include "Protocol.Commands.EDocumentRead.h"

#include "Common.Conversions.h"
#include "Common.Format.h"
#include "Common.JsonFormat.h"
#include "Common.TextFile.h"
#include "Protocol.Commands.Fields.h"
#include "Protocol.Commands.GeneratedReport.h"
#include "Protocol.Commands.Reads.h"
#include "Protocol.Encoding.h"
#include "Translation.h"

namespace Protocol::Commands::EDocumentRead {

namespace {

using Protocol::Commands::GeneratedReport::DecodeBase64Padded;

int IntOr(const QString& text, int fallback)
{
    int value = 0;
    return Protocol::Commands::Fields::TryParseInt(text, value) ? value : fallback;
}

TEDocumentState StateOf(QChar c)
{
    switch (c.unicode()) {
    case u'0':
        return edsData;
    case u'1':
        return edsEndOfData;
    case u'2':
        return edsNoData;
    case u'3':
        return edsProcessing;
    case u'4':
        return edsInvalidParameters;
    case u'8':
        return edsPreviousPending;
    case u'9':
        return edsError;
    default:
        return edsInvalidData;
    }
}

// JWS parts use the URL alphabet of Base64, so they are converted to the ordinary one before
// decoding.
QByteArray Base64UrlDecode(const QByteArray& text)
{
    return DecodeBase64Padded(TConverter::Base64URLToBase64(text));
}

} // namespace

QByteArray BuildEDocumentRequest(const TEDocumentRequest& params, int codePage)
{
    QString text;
    // The size goes in front of "!e", and only in the initial request; other modes start directly
    // with the command.
    if (params.Mode == edmInit)
        text += params.MaxDataSize;
    text += QStringLiteral("!e") + QString::number(int(params.Mode)) + u'/' + QString::number(params.NumberTypeIndex)
        + u'/' + params.Number + u'/' + QString::number(params.ContentsIndex) + u'/';
    return Protocol::Encoding::EncodeForPrinter(text, codePage);
}

TEDocumentChunk ParseEDocumentAnswer(const QByteArray& answer)
{
    // Latin-1 maps each byte to one character, so the toLatin1 call on the data below restores the
    // same bytes.
    const QString text = QString::fromLatin1(answer);
    TReadCursor cursor;
    cursor.Init(text);
    if (!cursor.SkipTo(QStringLiteral("!e")))
        throw EEDocumentReadInvalid(
            Common::Format(Translate(QStringLiteral("Niepoprawna odpowiedź odczytu e-dokumentu: %s")),
                TConverter::StrToPrintable(answer)));
    TEDocumentChunk chunk;
    const QString stateField = cursor.TakeTo(QStringLiteral("/"));
    // An empty state field becomes a space, which StateOf maps to edsInvalidData, so at(0) is
    // never called on an empty string.
    chunk.State = StateOf(stateField.isEmpty() ? QChar(u' ') : stateField.at(0));
    // Only these two states go on to the document fields; for the others the chunk carries the
    // state alone.
    if (chunk.State != edsData && chunk.State != edsEndOfData)
        return chunk;
    chunk.Number = cursor.TakeTo(QStringLiteral("/"));
    const QString type = cursor.TakeTo(QStringLiteral("/"));
    chunk.DataType = type == u"0" ? edtJWS : type == u"1" ? edtPNG : edtUnknown;
    chunk.TotalSize = IntOr(cursor.TakeTo(QStringLiteral("/")), 0);
    chunk.Position = IntOr(cursor.TakeTo(QStringLiteral("/")), 0);
    // This field is not used, but it must be consumed so that the cursor stands at the data.
    cursor.TakeTo(QStringLiteral("/"));
    // The data runs to the carriage return, not to a slash, because a slash can be part of Base64
    // text.
    chunk.Data = cursor.TakeTo(QStringLiteral("\r")).toLatin1();
    return chunk;
}

QByteArray DecodeJWSPayload(const QByteArray& jws)
{
    const qsizetype firstDot = jws.indexOf('.');
    // For "aa.bb.cc" the dots are at 2 and 5, so the header is the first 2 bytes and the payload
    // is the 2 bytes from position 3.
    const qsizetype secondDot = firstDot < 0 ? -1 : jws.indexOf('.', firstDot + 1);
    if (secondDot < 0)
        throw EEDocumentReadInvalid(Translate(QStringLiteral("Dane JWS nie mają struktury nagłówek.dane.podpis.")));
    const QByteArray header = Base64UrlDecode(jws.left(firstDot));
    const QByteArray payload = Base64UrlDecode(jws.mid(firstDot + 1, secondDot - firstDot - 1));

    // The key is matched as raw bytes, so it is found only when the header has no spaces around
    // the colon.
    static const QByteArray MetadataKey = QByteArrayLiteral("\"jpkmetadata\":\"");
    QByteArray metadata;
    const qsizetype keyAt = header.indexOf(MetadataKey);
    if (keyAt >= 0) {
        const qsizetype start = keyAt + MetadataKey.size();
        qsizetype end = header.indexOf('"', start);
        // Without a closing quote the value runs to the end of the header.
        if (end < 0)
            end = header.size();
        const QByteArray encoded = header.mid(start, end - start);
        if (!encoded.isEmpty())
            metadata = DecodeBase64Padded(encoded);
    }
    // The size limit is passed to the decompressor here; a payload that is not compressed is
    // checked against the same limit below.
    if (metadata.contains(QByteArrayLiteral("\"compression\":\"DEFLATE\"")))
        return TConverter::ZDecompress(payload, false, true, false, MaxJPKPayloadSize);
    if (payload.size() > MaxJPKPayloadSize)
        throw EEDocumentReadInvalid(Common::Format(
            Translate(QStringLiteral("Dokument JPK przekracza %d MB.")), int(MaxJPKPayloadSize / (1024 * 1024))));
    return payload;
}

QString JPKText(const QByteArray& jws)
{
    QByteArray payload;
    // A failure is returned as text in place of the document, so the caller gets something to
    // show. The project's own exceptions supply their message directly, others through what().
    try {
        payload = DecodeJWSPayload(jws);
    } catch (const std::exception& error) {
        const auto* own = dynamic_cast<const Exception*>(&error);
        return Translate(QStringLiteral("Nie udało się wyodrębnić dokumentu JPK: "))
            + (own ? own->Message() : QString::fromUtf8(error.what()));
    }
    const QString text = Common::TextFile::DecodeUtf8OrWindows1250(payload);
    // The bytes are no longer needed once decoded, so they are dropped before formatting builds
    // another copy of the document.
    payload.clear();
    QString formatted;
    bool tooLong = false;
    if (Common::JsonFormat::TryFormatWithin(text, MaxJPKTextLength, formatted, tooLong))
        return formatted;
    // Text that could not be formatted for a reason other than length is returned unchanged; only
    // the length case gets the note in front.
    if (!tooLong)
        return text;
    return Translate(QStringLiteral("Dokument JPK jest zbyt duży, by go sformatować; pokazano go bez formatowania."))
        + QStringLiteral("\n\n") + text;
}

} // namespace Protocol::Commands::EDocumentRead
