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

// "1$d " (the trailing blank belongs to the command).
QByteArray BuildOpenDrawerCommand();

// Writes printer parameter 5, the communication protocol.
QByteArray BuildSetProtocolCommand(int value);

// The same switch for a printer that currently speaks its XML protocol; it
// goes out unframed.
QByteArray BuildSetProtocolXmlPacket(int value);

} // namespace Protocol::Commands::Control
