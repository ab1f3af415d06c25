/*
 * Builds the "?ifi" request for a network interface, by index or by name, or for the Ethernet
 * cable, and turns the "$ifi" answer into lines for the user. Sending is left to the caller, who
 * must hand DecodeAnswer the requestType of the request, since only that picks the set of texts
 * the state is shown through.
 */
#include "Protocol.Commands.NetworkInterfaceState.h"

#include "Protocol.Commands.Reads.h"
#include "Protocol.Encoding.h"
#include "Translation.h"

namespace Protocol::Commands::NetworkInterfaceState {

namespace {

// The state's texts for "0", "1" and anything else.
struct TStateTexts
{
    const char* NotThere;
    const char* There;
    const char* Unknown;
};

constexpr TStateTexts InterfaceTexts = {
    TRANSLATABLE("Brak interfejsu w systemie"),
    TRANSLATABLE("Interfejs jest aktywny"),
    TRANSLATABLE("Brak informacji o interfejsie"),
};

constexpr TStateTexts CableTexts = {
    TRANSLATABLE("Kabel ethernetowy nie jest podłączony"),
    TRANSLATABLE("Kabel ethernetowy jest podłączony"),
    TRANSLATABLE("Brak informacji o kablu ethernetowym"),
};

} // namespace

// An index of 2 gives "0?ifi2/". Only the name goes through the code page, and a type with no case
// gives an empty request.
QByteArray BuildRequest(int requestType, int index, const QString& name, int codePage)
{
    switch (requestType) {
    case ByIndex:
        return "0?ifi" + QByteArray::number(index) + '/';
    case ByName:
        return "2?ifi" + Protocol::Encoding::EncodeForPrinter(name, codePage) + '\r';
    case CableCheck:
        return "4?ifi";
    default:
        return {};
    }
}

QStringList DecodeAnswer(int requestType, const QString& answer)
{
    using Protocol::Commands::Reads::AddLine;
    QStringList lines;
    TReadCursor cursor;
    cursor.Init(answer);
    if (!cursor.SkipTo(QStringLiteral("$ifi"))) {
        AddLine(lines, QStringLiteral("Brak odpowiedzi z urządzenia."));
        return lines;
    }
    const QString name = cursor.TakeTo(QStringLiteral("\r"));
    const QString state = cursor.TakeTo(QStringLiteral("/"));
    const TStateTexts& texts = requestType == CableCheck ? CableTexts : InterfaceTexts;
    const char* stateText = texts.Unknown;
    // An answer "$ifieth0\r1/" has the state "1" and gets the There text; an empty or other state
    // keeps the Unknown text set above.
    if (state == QLatin1String("0"))
        stateText = texts.NotThere;
    else if (state == QLatin1String("1"))
        stateText = texts.There;
    AddLine(lines, QStringLiteral("Nazwa interfejsu: ") + name);
    AddLine(lines, QString::fromUtf8(stateText));
    return lines;
}

} // namespace Protocol::Commands::NetworkInterfaceState
