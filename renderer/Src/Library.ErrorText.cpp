/*
 * Fits a message into a fixed buffer by settling its length before copying.
 */
#include "Library.ErrorText.h"

#include <cstring>

namespace Library::ErrorText {

void CopyErrorText(char16_t* target, qsizetype capacity, const QString& message) noexcept
{
    if (!target || capacity < 1)
        return;
    qsizetype count = qMin(message.size(), capacity - 1);
    // With capacity 4, "ab" plus a surrogate pair drops count from 3 to 2.
    if (count > 0 && count < message.size() && message.at(count - 1).isHighSurrogate())
        --count;
    std::memcpy(target, message.utf16(), size_t(count) * sizeof(char16_t));
    target[count] = u'\0';
}

} // namespace Library::ErrorText
