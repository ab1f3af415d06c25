/*
 * Builds QR symbols with libqrencode and copies them into plain module arrays. Both entry points
 * check the minimum version, return an empty symbol for empty input, clear errno, call the encoder
 * and convert its result. They differ in who chooses the modes: the code here for one segment, the
 * library for mixed text. A null result from the library becomes EQRCodeInvalid, worded by errno,
 * and smart pointers free the library's objects even when an exception leaves the function.
 */
#include "Graphics.QRCode.h"

#include "Common.Format.h"

#include <qrencode.h>

#include <algorithm>
#include <cerrno>
#include <memory>

namespace Graphics::QRCode {

namespace {

struct TInputDeleter
{
    void operator()(QRinput* input) const { QRinput_free(input); }
};

struct TCodeDeleter
{
    void operator()(QRcode* code) const { QRcode_free(code); }
};

using TCodePointer = std::unique_ptr<QRcode, TCodeDeleter>;

QRecLevel LevelOf(TQRErrorLevel level)
{
    switch (level) {
    case TQRErrorLevel::M:
        return QR_ECLEVEL_M;
    case TQRErrorLevel::Q:
        return QR_ECLEVEL_Q;
    case TQRErrorLevel::H:
        return QR_ECLEVEL_H;
    case TQRErrorLevel::L:
        break;
    }
    return QR_ECLEVEL_L;
}

void CheckVersion(int minimumVersion)
{
    if (minimumVersion < 0 || minimumVersion > MaxVersion)
        throw EQRCodeInvalid(Common::Format(
            QStringLiteral("Nieprawidłowa wersja kodu QR: %d (dozwolone 0–%d)."), minimumVersion, MaxVersion));
}

bool IsAlphanumeric(char c)
{
    // These nine with 10 digits and 26 capitals make 45; the search stops before the closing NUL,
    // so a NUL byte is not alphanumeric.
    static constexpr char Others[] = " $%*+-./:";
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || std::find(Others, Others + 9, c) != Others + 9;
}

QRencodeMode SingleModeFor(const QByteArray& data)
{
    // Empty data would pass this test, but EncodeSingleSegment returns before asking.
    if (std::all_of(data.begin(), data.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return QR_MODE_NUM;
    if (std::all_of(data.begin(), data.end(), IsAlphanumeric))
        return QR_MODE_AN;
    return QR_MODE_8;
}

// errno tells why the encoder gave up: ERANGE when the data do not fit.
[[noreturn]] void RaiseEncodeFailure(int error)
{
    if (error == ERANGE)
        throw EQRCodeInvalid(QStringLiteral("Dane są za długie, by zmieściły się w kodzie QR."));
    throw EQRCodeInvalid(QStringLiteral("Nie można utworzyć kodu QR."));
}

TQRSymbol SymbolOf(const QRcode& code)
{
    TQRSymbol symbol;
    symbol.Version = code.version;
    symbol.Size = code.width;
    symbol.Modules.resize(size_t(code.width) * size_t(code.width));
    // libqrencode keeps the dark flag in bit 0 of each module byte; the higher bits tell what the
    // module belongs to.
    for (size_t i = 0; i < symbol.Modules.size(); ++i)
        symbol.Modules[i] = (code.data[i] & 1) != 0;
    return symbol;
}

} // namespace

TQRSymbol EncodeSingleSegment(const QByteArray& data, TQRErrorLevel level, int minimumVersion)
{
    // Checked before the empty test, so a bad version is raised even for empty data.
    CheckVersion(minimumVersion);
    if (data.isEmpty())
        return {};
    // Cleared so that an ERANGE left by an earlier call is not taken for data that are too long.
    errno = 0;
    const std::unique_ptr<QRinput, TInputDeleter> input(QRinput_new2(minimumVersion, LevelOf(level)));
    if (!input)
        RaiseEncodeFailure(errno);
    if (QRinput_append(input.get(), SingleModeFor(data), int(data.size()),
            reinterpret_cast<const unsigned char*>(data.constData()))
        != 0)
        RaiseEncodeFailure(errno);
    const TCodePointer code(QRcode_encodeInput(input.get()));
    if (!code)
        RaiseEncodeFailure(errno);
    return SymbolOf(*code);
}

TQRSymbol EncodeText(const QString& text, TQRErrorLevel level, int minimumVersion)
{
    CheckVersion(minimumVersion);
    if (text.isEmpty())
        return {};
    const QByteArray utf8 = text.toUtf8();
    errno = 0;
    // QRcode_encodeString stops at a NUL byte; the 8-bit form takes the length.
    const TCodePointer code(utf8.contains('\0')
            ? QRcode_encodeData(int(utf8.size()), reinterpret_cast<const unsigned char*>(utf8.constData()),
                minimumVersion, LevelOf(level))
            : QRcode_encodeString(utf8.constData(), minimumVersion, LevelOf(level), QR_MODE_8, 1));
    if (!code)
        RaiseEncodeFailure(errno);
    return SymbolOf(*code);
}

} // namespace Graphics::QRCode
