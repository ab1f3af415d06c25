#pragma once

#include "TestValues.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace SalesTest {

// Device code pages.
using ::Mazovia;
using ::Windows1250;
constexpr int CP852 = 3;

using ::U;

// Lines "L1", "L2", ...: numbered after the prefix.
inline QStringList Numbered(int count, const char* prefix = "L")
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QString::fromUtf8(prefix) + QString::number(i);
    return lines;
}

// "Łódź" in each code page, as the printer gets it.
inline QByteArray Lodz(int codePage)
{
    switch (codePage) {
    case Mazovia:
        return QByteArray("\x9C\xA2"
                          "d\xA6");
    case Windows1250:
        return QByteArray("\xA3\xF3"
                          "d\x9F");
    default:
        return QByteArray("\x9D\xA2"
                          "d\xBE");
    }
}

} // namespace SalesTest
