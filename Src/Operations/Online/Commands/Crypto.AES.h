#pragma once

#include "Common.Exception.h"

#include <QByteArray>
#include <QString>

// Every failure of the AES layer: a bad size or a failed libcrypto call.
PELMAR_DECLARE_EXCEPTION(EAESError, Exception)

// AES-256 in CBC mode without padding, through libcrypto: the device API
// certificate's password goes to the printer encrypted with the key the
// printer hands out. The caller pads the data to whole blocks.
namespace Crypto::AES {

// Data (a non-empty multiple of 16 bytes) encrypted with the 32-byte key
// from the 16-byte IV; as long as the data. The sizes are checked first, in
// the order key, IV, data. The caller's buffers are only read.
QByteArray EncryptCBC(const QByteArray& data, const QByteArray& key, const QByteArray& iv);

// Nothing for status 0; otherwise EAESError "Błąd CNG w %s (NTSTATUS 0x%.8x)."
// with the function's name and the status.
void RaiseCNGError(quint32 status, const QString& functionName);

// A libcrypto call that failed: RaiseCNGError with the first error of the
// thread's queue (the queue is emptied), and EAESError with status 0 when
// the queue held none.
[[noreturn]] void RaiseEVPError(const QString& functionName);

// Overwrites the bytes (so a key or password does not linger in freed
// memory) and empties the array. A copy that shares the buffer must not be
// kept elsewhere: that copy is left as it was.
void Wipe(QByteArray& bytes);

} // namespace Crypto::AES
