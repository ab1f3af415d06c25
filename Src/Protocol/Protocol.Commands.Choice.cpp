/*
 * Describes the operations whose whole input is one pick from a list, and looks up the command of
 * the picked item. The caller fills a spec by operation id, shows its items and passes the chosen
 * index back with the same spec.
 */
#include "Protocol.Commands.Choice.h"

#include "Translation.h"

namespace Protocol::Commands::Choice {

bool TryGetComboCommandSpec(int operationId, TComboCommandSpec& spec)
{
    // Cleared first, so an unknown id leaves an empty spec and not the previous operation's lists.
    spec = {};
    switch (operationId) {
    case 19:
        spec.ComboLabel = TRANSLATABLE("Opcje");
        spec.Items = { TRANSLATABLE("Wydruk dokumentów niefiskalnych tylko na kopii"),
            TRANSLATABLE("Wydruk dokumentów niefiskalnych na oryginale i kopii") };
        // Paired with Items by position; both lists must keep the same order and length.
        spec.Commands = { "0#a", "1#a" };
        return true;
    case 38:
        spec.ComboLabel = TRANSLATABLE("Protokół");
        spec.Items = { TRANSLATABLE("Protokół ORVANTA"), TRANSLATABLE("Protokół ORVANTA ZGODNY") };
        spec.Commands = { "1@d", "#j" };
        return true;
    case 153:
        spec.ComboLabel = TRANSLATABLE("Polecenie");
        spec.Items = { TRANSLATABLE("Sprawdź aktualizację") };
        spec.Commands = { "#FWUPD1/" };
        return true;
    default:
        return false;
    }
}

QByteArray ComboCommandAt(const TComboCommandSpec& spec, int index)
{
    return index >= 0 && index < spec.Commands.size() ? spec.Commands[index] : QByteArray();
}

} // namespace Protocol::Commands::Choice
