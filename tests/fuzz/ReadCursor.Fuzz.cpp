// Walks arbitrary answers with arbitrary markers and delimiters: the cursor
// must stay in range, never read past the answer, and the fields it takes
// must be pieces of the answer in order.
#include "Protocol.Commands.Reads.h"
#include "Protocol.Translation.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

QString Echo(const QString& text)
{
    return text;
}

} // namespace

// Input: a script line, "\n", then the answer (UTF-8). Each script byte picks
// SkipTo or TakeTo (low bit) and a search text from a fixed set (the rest).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype split = input.indexOf('\n');
    const QByteArray script = split < 0 ? input : input.left(split);
    const QString answer = QString::fromUtf8(split < 0 ? QByteArray() : input.mid(split + 1));
    static const QString searches[] = { "", "/", ";", "\r", "#C", "#V", "$dns", "#", "\x1b", "ł", answer.left(3) };
    constexpr int searchCount = int(std::size(searches));

    TReadCursor cursor;
    cursor.Init(answer);
    QString taken;
    int consumed = 0;
    for (const char byte : script) {
        const QString& search = searches[(quint8(byte) >> 1) % searchCount];
        const int before = cursor.FPos;
        if (quint8(byte) & 1) {
            const bool found = cursor.SkipTo(search);
            if (found && answer.mid(cursor.FPos - 1 - search.size(), search.size()) != search)
                std::abort();
        } else {
            const QString field = cursor.TakeTo(search);
            if (answer.mid(before - 1, field.size()) != field && !field.isEmpty())
                std::abort();
            taken += field;
        }
        if (cursor.FPos < before || cursor.FPos < 1 || cursor.FPos > answer.size() + 1)
            std::abort();
        consumed = cursor.FPos;
    }
    if (taken.size() > consumed)
        std::abort();

    Protocol::Translation::TranslateHook = &Echo;
    if (Protocol::Translation::TranslateLine(answer) != answer)
        std::abort();
    Protocol::Translation::TranslateHook = nullptr;
    return 0;
}
