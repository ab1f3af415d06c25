#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The state of one of the printer's network interfaces ("?ifi"), asked by
// index or by name, or whether its ethernet cable is plugged in.
namespace Protocol::Commands::NetworkInterfaceState {

// The request types, as the view's list orders them.
constexpr int ByIndex = 0;
constexpr int ByName = 1;
constexpr int CableCheck = 2;

// By index: "0?ifi", the index in decimal, "/"; by name: "2?ifi", the name
// in the code page, CR; cable check: "4?ifi"; any other type: empty.
QByteArray BuildRequest(int requestType, int index, const QString& name, int codePage);

// The answer as two translated lines, "Nazwa interfejsu: <name>" and the
// state's text for the request type; without "$ifi" the one line "Brak
// odpowiedzi z urządzenia.".
QStringList DecodeAnswer(int requestType, const QString& answer);

} // namespace Protocol::Commands::NetworkInterfaceState
