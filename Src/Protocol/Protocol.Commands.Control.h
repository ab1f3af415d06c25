#pragma once

#include "Common.Exception.h"

#include <QByteArray>
#include <QString>

#include <array>

// How the printer reports a command's failure; the ordinal is what the
// printer receives and what the settings store.
enum TErrorHandlingMode
{
    ehmDisplayOnPrinter,
    ehmQueryResults,
    ehmDisplayAndAutoSend,
    ehmAutoSend,
    ehmAutoSendIfNoAnswer
};

// An error-code answer without its "#E" or "#Z" marker.
PELMAR_DECLARE_EXCEPTION(EInvalidLastErrorResponse, Exception)

namespace Protocol::Commands::Control {

// Polish descriptions indexed by the mode; mode lists are filled from them.
extern const std::array<const char*, 5> ErrorHandlingModeTexts;

// How a checked command's result is verified.
constexpr int ResultCheckNone = 0;
constexpr int ResultCheckEnq = 1;
constexpr int ResultCheckAutoAnswer = 2;

// ResultCheckNone, ResultCheckEnq or ResultCheckAutoAnswer for the mode.
int GetResultCheckKind(TErrorHandlingMode mode);

// The mode's ordinal followed by "#e".
QByteArray BuildSetErrorModeCommand(TErrorHandlingMode mode);

// The ignored parameter followed by "#n": asks for the last command's error
// code.
QByteArray BuildReadLastErrorRequest(const QString& ignoredParameter, int codePage);

// The error code after the first "#E"; raises EInvalidLastErrorResponse when
// the marker or its digits are missing.
int ParseLastErrorAnswer(const QByteArray& answer);

// The automatic error answer "<code>#Z<rest>": the code before the first
// "#Z"; rest receives everything after it. Raises EInvalidLastErrorResponse
// when the marker is missing or the code is no decimal integer.
int ParseAutoErrorAnswer(const QByteArray& answer, QByteArray& rest);

// Whether a frame as received (stray bytes before ESC "P" allowed, nothing
// after its end) is the printer's automatic result of a command: between
// ESC "P" and ESC "\" only a code as ParseAutoErrorAnswer reads it, "#Z",
// and blanks or control characters, with no check digits. Told from the
// bytes, before any check digits are looked for, so that a data answer is
// never taken for one.
bool IsResultFrame(const QByteArray& received);

// "1$d " (the trailing blank belongs to the command).
QByteArray BuildOpenDrawerCommand();

// Writes printer parameter 5, the communication protocol.
QByteArray BuildSetProtocolCommand(int value);

// The same switch for a printer that currently speaks its XML protocol; it
// goes out unframed.
QByteArray BuildSetProtocolXmlPacket(int value);

} // namespace Protocol::Commands::Control
