#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace SalesTest {

// Device code pages.
constexpr int Mazovia = 0;
constexpr int Windows1250 = 1;
constexpr int CP852 = 3;

inline QString U(const char* utf8)
{
    return QString::fromUtf8(utf8);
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
