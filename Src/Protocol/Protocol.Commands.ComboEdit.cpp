/*
 * Describes the operations that take a list item plus a typed text, and builds their commands. The
 * item index returned by the list drives the command's form, so the item order in the specs and
 * the index tests in the builder must change together.
 */
#include "Protocol.Commands.ComboEdit.h"

#include "Protocol.Encoding.h"
#include "Translation.h"

namespace Protocol::Commands::ComboEdit {

bool TryGetComboEditSpec(int operationId, TComboEditSpec& spec)
{
    spec = {};
    switch (operationId) {
    case 114:
        spec.ComboLabel = TRANSLATABLE("Typ identyfikatora");
        spec.EditLabel = TRANSLATABLE("Identyfikator");
        spec.Items = { TRANSLATABLE("NIP"), TRANSLATABLE("REGON"), TRANSLATABLE("PESEL"),
            TRANSLATABLE("Identyfikator zakupowy (IDZ)") };
        return true;
    case 187:
        spec.ComboLabel = TRANSLATABLE("Tryb zapisu");
        spec.EditLabel = TRANSLATABLE("Nazwa pliku przechowującego zapisany wydruk");
        spec.Items = { TRANSLATABLE("Wyłącz zapis danych wydruku"), TRANSLATABLE("Włącz zapis danych wydruku"),
            TRANSLATABLE("Zaczekaj na zakończenie drukowania") };
        return true;
    case 209:
        spec.ComboLabel = TRANSLATABLE("Rozmiar kodu QR");
        spec.EditLabel = TRANSLATABLE("Tekst do zakodowania w kodzie QR");
        spec.Items = { TRANSLATABLE("Mały kod QR (111x111), maksymalnie 106 znaków"),
            TRANSLATABLE("Duży kod QR (171x171), maksymalnie 271 znaków") };
        return true;
    default:
        return false;
    }
}

QByteArray BuildComboEditCommand(int operationId, int itemIndex, const QString& text, int codePage)
{
    // A list without a selection gives a negative index; no command is built for it.
    if (itemIndex < 0)
        return {};
    const QByteArray encoded = Protocol::Encoding::EncodeForPrinter(text, codePage);
    const QByteArray index = QByteArray::number(itemIndex);
    switch (operationId) {
    case 114:
        // The fourth item has its own command number, 101. The first three share 100 and carry a
        // type counted from 1, so item 0 gives "100;1$z" and item 2 gives "100;3$z".
        if (itemIndex > 2)
            return "101$z" + encoded + '\r';
        return "100;" + QByteArray::number(itemIndex + 1) + "$z" + encoded + '\r';
    case 187:
        // The file name goes out only with item 1, which switches saving on; item 0 gives just
        // "@SPRN0/" and the typed text is ignored.
        return "@SPRN" + index + '/' + (itemIndex == 1 ? encoded + '\r' : QByteArray());
    case 209:
        return index + "!qr" + encoded + '\r';
    default:
        return {};
    }
}

} // namespace Protocol::Commands::ComboEdit
