#pragma once

#include <QByteArray>
#include <QString>

// How the printer computes a concession's amount from its percentage:
// 0 directly, 1 indirectly.
namespace Protocol::Commands::ConcessionMethod {

inline constexpr char AnswerMarker[] = "$R";

// method "$r".
QByteArray BuildSetMethodCommand(int method);
// "2$r".
QByteArray BuildReadMethodRequest();
// The number after the first "$R" up to "/" (or the end); -1 without "$R"
// or without a number there.
int ParseMethodAnswer(const QString& answer);

} // namespace Protocol::Commands::ConcessionMethod
