// The generic views find their operation through these lookups in turn; an
// id must be known to one of them at most.
#include "Protocol.Commands.Reads.ComboTable.h"
#include "Protocol.Commands.Reads.InputTable.h"
#include "Protocol.Commands.Reads.Table.h"
#include "Protocol.Commands.SingleValue.h"

#include <gtest/gtest.h>
#include <QSet>

TEST(CommandLookups, EachIdIsAnsweredByOneLookupAtMost)
{
    QSet<int> answered;
    for (int id = -100; id <= 1000; ++id) {
        TSingleEditSpec single;
        TReadSpec read;
        TReadInputSpec input;
        TReadComboSpec combo;
        const int hits = int(Protocol::Commands::SingleValue::TryGetSingleEditSpec(id, single))
            + int(Protocol::Commands::Reads::TryGetReadCommand(id, read))
            + int(Protocol::Commands::Reads::TryGetReadInputCommand(id, input))
            + int(Protocol::Commands::Reads::TryGetReadComboCommand(id, combo));
        EXPECT_LE(hits, 1) << id;
        if (hits > 0)
            answered.insert(id);
    }
    const QSet<int> expected { // single value
        35, 36, 50, 55, 68, 87, 169, 195,
        // reads
        23, 45, 63, 64, 112, 116, 127, 134, 136, 152, 154, 180, 182, 183, 185, 189, 191, 203,
        // read-input
        25, 40, 135, 137,
        // read-combo
        21, 66, 126, 177, 186, 190, 211
    };
    EXPECT_EQ(answered, expected);
}
