/*
 * Stores the message and its UTF-8 bytes, which what() returns.
 */
#include "Common.Exception.h"

#include <utility>

Exception::Exception(QString message)
    : FMessage(std::move(message))
    , FUtf8(FMessage.toUtf8())
{
}
