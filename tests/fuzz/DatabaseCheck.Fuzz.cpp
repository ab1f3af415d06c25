#include "Protocol.Commands.DatabaseCheck.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// Goods typed into the check's grid: lines of "name TAB letter", in every
// code page; the sequence always opens and closes, one command per kept name.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    QList<TDatabaseCheckItem> items;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        items.append({ line.left(tab), tab < 0 ? QString() : line.mid(tab + 1) });
    }
    for (int codePage = 0; codePage <= 4; ++codePage) {
        const QList<QByteArray> commands
            = Protocol::Commands::DatabaseCheck::BuildCommands(codePage % 2, items, codePage);
        if (commands.size() < 2 || commands.size() > items.size() + 2 || commands.last() != "2#b")
            std::abort();
        for (qsizetype i = 1; i + 1 < commands.size(); ++i)
            if (!commands[i].startsWith("1#b"))
                std::abort();
    }
    return 0;
}
