#pragma once

#include "Common.Exception.h"

#include <QByteArray>
#include <QString>

// Parsing an answer read as secret (a key, a password: the caller read it
// in a TDeviceSession::TSecretScope with answerIsSecret). A parser that
// fails quotes the answer in its message, which goes on to the traffic log,
// an error box and the exception handler; here the failure keeps its class
// and names what was wrong, and the quote becomes "***".
namespace Protocol::SecretAnswer {

// The message with every quote of the answer, as it came, decoded in the
// code page or in its printable form, replaced by "***".
QString MaskedMessage(const QString& message, const QByteArray& answer, int codePage);

// What parse returns. When secret, its failure of the class EInvalid comes
// again as EInvalid with the masked message, and any other failure whose
// message quoted the answer as EInvalid too; when not, nothing changes.
template <typename EInvalid, typename TParse>
auto Parse(const QByteArray& answer, int codePage, bool secret, TParse&& parse) -> decltype(parse())
{
    if (!secret)
        return parse();
    try {
        return parse();
    } catch (const EInvalid& error) {
        throw EInvalid(MaskedMessage(error.Message(), answer, codePage));
    } catch (const Exception& error) {
        const QString masked = MaskedMessage(error.Message(), answer, codePage);
        if (masked == error.Message())
            throw;
        throw EInvalid(masked);
    }
}

} // namespace Protocol::SecretAnswer
