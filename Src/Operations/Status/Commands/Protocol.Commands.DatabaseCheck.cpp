/*
 * Turns a list of goods into the complete command sequence of one check, framed by an opening and
 * a closing command.
 */
#include "Protocol.Commands.DatabaseCheck.h"

#include "Protocol.Commands.Fields.h"
#include "Protocol.Encoding.h"

namespace Protocol::Commands::DatabaseCheck {

QList<QByteArray> BuildCommands(int mode, const QList<TDatabaseCheckItem>& items, int codePage)
{
    using Protocol::Encoding::EncodeForPrinter;
    // A mode other than BlockedGoodsOnly falls to the standard check. The mode changes just this
    // command; the item commands follow in both cases.
    QList<QByteArray> commands { mode == BlockedGoodsOnly ? QByteArrayLiteral("4#b") : QByteArrayLiteral("0#b") };
    for (const TDatabaseCheckItem& item : items) {
        if (Fields::Trim(item.Name).isEmpty())
            continue;
        // The printer matches the name as stored, blanks included.
        commands << "1#b" + EncodeForPrinter(item.Name, codePage) + '\r'
                + EncodeForPrinter(Fields::Trim(item.PTU), codePage) + '/';
    }
    commands << QByteArrayLiteral("2#b");
    return commands;
}

} // namespace Protocol::Commands::DatabaseCheck
