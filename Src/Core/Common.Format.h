#pragma once

#include <QString>

#include <initializer_list>
#include <type_traits>

// Format strings in the style the system's texts are written in:
// "%s", "%d", "%u", "%x" (upper-case hexadecimal), "%f" and "%n" with an
// optional index "n:", "-" for left alignment, a width and a precision
// ("%.2f", "%3d", "%.4x"), and "%%". The decimal separator is "." unless
// given. A specifier without an argument is kept as it stands, so a
// mismatched text never loses information.
namespace Common {

struct TFormatArg
{
    enum class TKind { Int, UInt, Double, String };

    TKind Kind;
    qlonglong Int = 0;
    qulonglong UInt = 0;
    double Double = 0;
    QString String;

    template <typename T>
        requires std::is_integral_v<T> && std::is_signed_v<T>
    TFormatArg(T value) : Kind(TKind::Int), Int(value) {}
    template <typename T>
        requires std::is_integral_v<T> && std::is_unsigned_v<T> && (!std::is_same_v<T, bool>)
    TFormatArg(T value) : Kind(TKind::UInt), UInt(value) {}
    TFormatArg(bool value) : Kind(TKind::Int), Int(value ? 1 : 0) {}
    TFormatArg(double value) : Kind(TKind::Double), Double(value) {}
    TFormatArg(const QString& value) : Kind(TKind::String), String(value) {}
    TFormatArg(const char* value) : Kind(TKind::String), String(QString::fromUtf8(value)) {}
    TFormatArg(QChar value) : Kind(TKind::String), String(value) {}
};

QString FormatArgs(const QString& pattern, std::initializer_list<TFormatArg> args, QChar decimalSeparator = QLatin1Char('.'));

template <typename... Args>
QString Format(const QString& pattern, const Args&... args)
{
    return FormatArgs(pattern, {TFormatArg(args)...});
}

} // namespace Common
