/*
 * Turns an operation id into a description of two choice lists, and the two picked indexes into
 * command bytes. The caller first fills a spec by id, then hands that spec to the builder, which
 * takes all framing from it and keeps no state.
 */
#include "Protocol.Commands.DualChoice.h"

#include "Translation.h"

namespace Protocol::Commands::DualChoice {

bool TryGetDualChoiceSpec(int operationId, TDualChoiceSpec& spec)
{
    // The reset lets each case set only what differs from the defaults, and an unknown id leaves
    // an empty spec.
    spec = {};
    switch (operationId) {
    case 56:
        spec.Label1 = TRANSLATABLE("Wydruki niefiskalne");
        spec.Items1 = { TRANSLATABLE("Na drukarce paragonowej"), TRANSLATABLE("Na drukarce zewnętrznej") };
        spec.Label2 = TRANSLATABLE("Gęstość druku");
        spec.Items2 = { TRANSLATABLE("Aktualnie wybrana gęstość"), TRANSLATABLE("10 CPI"), TRANSLATABLE("12 CPI"),
            TRANSLATABLE("17 CPI"), TRANSLATABLE("20 CPI"), TRANSLATABLE("20 CPI, 42 kolumny") };
        // Prefix stays empty here, so indexes 1 and 2 give "1;2#y".
        spec.Sep = ";";
        spec.Suffix = "#y";
        spec.DependentSecond = true;
        return true;
    case 201:
        spec.Label1 = TRANSLATABLE("Tryb pracy obcinacza");
        spec.Items1 = { TRANSLATABLE("Tak jak dotychczas"), TRANSLATABLE("Brak obcięcia"),
            TRANSLATABLE("Obcięcie całkowite"), TRANSLATABLE("Obcięcie częściowe") };
        spec.Label2 = TRANSLATABLE("Wysuw papieru po zakończeniu wydruku");
        spec.Items2 = { TRANSLATABLE("Tak jak dotychczas"), TRANSLATABLE("Brak wysuwu"),
            TRANSLATABLE("Wysuw papieru po zakończeniu wydruku") };
        spec.Prefix = "!p";
        spec.Sep = "/";
        spec.Suffix = "/";
        // The first item of either list is sent as -1: indexes 0 and 2 give "!p-1/1/".
        spec.Offset1 = -1;
        spec.Offset2 = -1;
        return true;
    default:
        return false;
    }
}

QByteArray BuildDualChoiceCommand(const TDualChoiceSpec& spec, int index1, int index2)
{
    return spec.Prefix + QByteArray::number(index1 + spec.Offset1) + spec.Sep
        + QByteArray::number(index2 + spec.Offset2) + spec.Suffix;
}

} // namespace Protocol::Commands::DualChoice
