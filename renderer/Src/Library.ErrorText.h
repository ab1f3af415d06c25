#pragma once

#include <QString>

// The failure text a host reads back from the library.
namespace Library::ErrorText {

// Copies the message into the host's buffer of capacity UTF-16 units: cut so
// that it ends with its NUL inside the buffer, never between the two halves
// of a surrogate pair. A null buffer or a capacity below 1 takes nothing.
void CopyErrorText(char16_t* target, qsizetype capacity, const QString& message) noexcept;

} // namespace Library::ErrorText
