#include "FiscalMemoryStore.h"

#include <QRegularExpression>

#include <mutex>

namespace {

constexpr int RecordAgesInDays[TFiscalMemoryStore::RecordCount] = { 20, 5, 0 };

// Event types with a name: a change of the clock, a daily report, a receipt.
constexpr int EventTypes[TFiscalMemoryStore::EventCount] = { 27, 1, 20 };

QByteArray PaddedTwoDigits(int value)
{
    return QByteArray::number(value % 100).rightJustified(2, '0');
}

QByteArray RecordMoment(const QDate& date, int hour)
{
    return PaddedTwoDigits(date.year()) + ';' + PaddedTwoDigits(date.month()) + ';' + PaddedTwoDigits(date.day()) + ';'
        + PaddedTwoDigits(hour) + ";00;00;";
}

QDate MatchedDate(const QRegularExpressionMatch& match, int first)
{
    return QDate(
        2000 + match.captured(first).toInt(), match.captured(first + 1).toInt(), match.captured(first + 2).toInt());
}

TEmulatorReply Unchecked(const QByteArray& payload)
{
    return TEmulatorReply::Frame(payload, TCheck::None);
}

} // namespace

struct TFiscalMemoryStore::TState
{
    mutable std::mutex Lock;
    int NextRecord = RecordCount; // nothing started: the end record
    QList<int> EventsInRange;
    QByteArray JPKDocument;
    qsizetype JPKPosition = 0;
    QList<QByteArray> CopyOrders;

    std::optional<TEmulatorReply> Handle(const QByteArray& payload, int& errorCode);
    TEmulatorReply Chunk(bool first, qint64 id, int typeMask);
};

std::optional<TEmulatorReply> TFiscalMemoryStore::TState::Handle(const QByteArray& payload, int& errorCode)
{
    if (errorCode != 0)
        return std::nullopt;
    const QString text = QString::fromLatin1(payload);
    static const QRegularExpression startByDate(
        QStringLiteral("^(?:25|52);(\\d\\d);(\\d\\d);(\\d\\d);\\d\\d;\\d\\d;\\d\\d#s$"));
    static const QRegularExpression startByNumber(QStringLiteral("^(?:26|62)#s(\\d+)/$"));
    static const QRegularExpression eventsByDate(
        QStringLiteral("^10\\$o(\\d{4})-(\\d\\d)-(\\d\\d)\r(\\d{4})-(\\d\\d)-(\\d\\d)\r$"));
    static const QRegularExpression eventsByNumber(QStringLiteral("^11\\$o(\\d+)/(\\d+)/$"));
    static const QRegularExpression chunk(QStringLiteral("^([01])@PMI(\\d+)/[01]/0/(\\d+)/$"));

    // The fiscal memory. The start request gets no answer.
    if (const QRegularExpressionMatch match = startByDate.match(text); match.hasMatch()) {
        const QDate from = MatchedDate(match, 1);
        NextRecord = RecordCount;
        for (int index = RecordCount - 1; index >= 0; --index)
            if (RecordDate(index) >= from)
                NextRecord = index;
        return std::nullopt;
    }
    if (const QRegularExpressionMatch match = startByNumber.match(text); match.hasMatch()) {
        NextRecord = qMin(match.captured(1).toInt(), RecordCount);
        return std::nullopt;
    }
    if (payload == "27#s" || payload == "37#s") {
        if (NextRecord >= RecordCount)
            return Unchecked(EndRecordAnswer());
        return Unchecked(RecordAnswer(NextRecord++));
    }

    // The event log.
    const auto selectEvents = [this](const auto& inRange) {
        EventsInRange.clear();
        for (int number = 1; number <= EventCount; ++number)
            if (inRange(number))
                EventsInRange << number;
    };
    if (const QRegularExpressionMatch match = eventsByDate.match(text); match.hasMatch()) {
        const QDate from(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
        const QDate to(match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt());
        selectEvents([&](int number) { return EventDate(number) >= from && EventDate(number) <= to; });
        return std::nullopt;
    }
    if (const QRegularExpressionMatch match = eventsByNumber.match(text); match.hasMatch()) {
        const int from = match.captured(1).toInt();
        const int to = match.captured(2).toInt();
        selectEvents([&](int number) { return number >= from && number <= to; });
        return std::nullopt;
    }
    if (payload == "12$o") {
        if (EventsInRange.isEmpty())
            return Unchecked("40#X0/0/0/\r");
        return Unchecked(EventAnswer(EventsInRange.takeFirst()));
    }

    // The protected memory. The document counters name its last document,
    // a receipt, as the last receipt's JPK id.
    if (payload == "51#s") {
        QByteArray counters = "51#X0/";
        for (int counter = 0; counter < 15; ++counter)
            counters += QByteArray::number(LastJPKId) + '/';
        counters += QByteArray::number(LastJPKId) + "/0/0/0/0/";
        return TEmulatorReply::Frame(counters, TCheck::Upper);
    }
    if (payload == "210#s")
        return TEmulatorReply::Frame(
            "210#X1;PM-ORV-0001\r" + QByteArray::number(LastJPKId) + ";1;95;1000;", TCheck::Upper);
    if (const QRegularExpressionMatch match = chunk.match(text); match.hasMatch())
        return Chunk(
            match.captured(1) == QLatin1String("0"), match.captured(2).toLongLong(), match.captured(3).toInt());
    if (payload == "?PROC")
        return TEmulatorReply::Frame("?PROC2026-12-01 10:00\r2026-12-01 10:00\r" + QByteArray::number(LastJPKId) + '/'
                + QByteArray::number(LastShippedJPKId) + '/',
            TCheck::Upper);
    if (payload.contains("@PR") || payload.contains("@PML") || payload.contains("@PMR"))
        CopyOrders << payload;
    return std::nullopt;
}

TEmulatorReply TFiscalMemoryStore::TState::Chunk(bool first, qint64 id, int typeMask)
{
    // Document n is a receipt (type bit 2).
    constexpr int DocumentType = 2;
    if (id < 1 || id > LastJPKId || (typeMask & DocumentType) == 0 || (!first && JPKDocument.isEmpty()))
        return Unchecked("@PMD9/0/0/0/0\r\r\r");
    if (first) {
        JPKDocument = Document(id);
        JPKPosition = 0;
    }
    const QByteArray data = JPKDocument.mid(JPKPosition, ChunkSize);
    const qsizetype position = JPKPosition;
    JPKPosition += data.size();
    const bool last = JPKPosition >= JPKDocument.size();
    if (last)
        JPKDocument.clear();
    return Unchecked("@PMD" + QByteArray(last ? "1" : "0") + '/' + QByteArray::number(DocumentType) + '/'
        + QByteArray::number(data.size()) + '/' + QByteArray::number(position) + '/' + QByteArray::number(id) + "\r\r"
        + data + '\r');
}

TFiscalMemoryStore::TFiscalMemoryStore()
    : F(std::make_shared<TState>())
{
}

TFiscalMemoryStore::~TFiscalMemoryStore() = default;

void TFiscalMemoryStore::Install(TPrinterModel& model)
{
    model.AddCommandHook([state = F](const QByteArray& payload, int& errorCode) {
        std::lock_guard lock(state->Lock);
        return state->Handle(payload, errorCode);
    });
}

QByteArray TFiscalMemoryStore::RecordAnswer(int index)
{
    QByteArray answer
        = "10;0;0#X" + RecordMoment(RecordDate(index), 21) + QByteArray::number(10 + index) + ";1;0;1.50/";
    for (int rate = 0; rate < 7; ++rate)
        answer += QByteArray::number(100 * (index + 1) + rate) + ".00/";
    return answer;
}

QByteArray TFiscalMemoryStore::EndRecordAnswer()
{
    return "25;0;0#X" + RecordMoment(QDate::currentDate(), 23);
}

QDate TFiscalMemoryStore::RecordDate(int index)
{
    return QDate::currentDate().addDays(-RecordAgesInDays[index]);
}

QByteArray TFiscalMemoryStore::EventAnswer(int number)
{
    const QByteArray data = "ZDARZENIE-" + QByteArray::number(number);
    return "40#X" + QByteArray::number(number) + '/' + QByteArray::number(EventTypes[number - 1]) + '/'
        + QByteArray::number(data.size()) + '/' + data + '\r';
}

QDate TFiscalMemoryStore::EventDate(int number)
{
    return QDate::currentDate().addDays(number - EventCount);
}

QByteArray TFiscalMemoryStore::Document(qint64 id)
{
    return "<JPK_KASA><Paragon><NrDok>" + QByteArray::number(id) + "</NrDok><Kwota>12.30</Kwota></Paragon></JPK_KASA>";
}

QList<QByteArray> TFiscalMemoryStore::CopyOrders() const
{
    std::lock_guard lock(F->Lock);
    return F->CopyOrders;
}
