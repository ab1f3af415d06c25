#pragma once

#include "Protocol.Commands.Fields.h"

#include <QString>

#include <gtest/gtest.h>

// Values the tests of every library write the same way.

// UTF-8 source text as a string.
inline QString U(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// The code pages the builders take: 0 Mazovia, 1 Windows-1250.
inline constexpr int Mazovia = 0;
inline constexpr int Windows1250 = 1;

// The status request's control byte.
inline constexpr char DLE = 0x10;

// A valid date and time.
inline TDateTime Date(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    TDateTime value = 0;
    EXPECT_TRUE(Protocol::Commands::Fields::TryEncodeDateTime(year, month, day, hour, minute, second, value));
    return value;
}
