#pragma once

#include "Protocol.Commands.Reads.h"

#include <QByteArray>
#include <QList>

// One request a read-combo operation offers in its list.
struct TReadVariant
{
    QString Caption; // Polish; translated when shown
    QByteArray Request; // complete request text
    bool RequestHasCRC = false;
    bool ResponseHasCRC = false;
    // The session's ignored parameter goes in front of Request.
    bool PrefixIgnoredParameter = false;
    TReadParser Parse; // may be shared by several variants
};

// A read whose request the user picks from a list.
struct TReadComboSpec
{
    QString ComboLabel; // Polish; translated when shown
    QList<TReadVariant> Variants;
};

namespace Protocol::Commands::Reads {

// The read-combo spec of an operation; false and an empty spec for any other
// id. The view sends the chosen variant's Request (prefixed as it says) with
// its check-digit flags, decodes the answer with the session's input code
// page and shows Parse's lines.
bool TryGetReadComboCommand(int operationId, TReadComboSpec& spec);

// The cash-register information in one of its dialects (the variant index of
// operation 21). The lines "PTU <letter>: ..." and "Totalizer <letter>: ..."
// keep a fixed, untranslated shape ("Stawka nieużywana" for an unused rate):
// the receipt generator reads them back. Every other line is translated.
TReadParser MakeCashDeskInfoParser(int variantIdx);
TReadParser MakeAdditionalCashInfoParser();
TReadParser MakeDocumentsInfoOrvantaParser();
TReadParser MakeDocumentsInfoOrvantaZgodnyParser();
TReadParser MakeDocumentsCountersParser();
// The last daily report in command version 1, 2 or 3 (variant index 0..2).
TReadParser MakeLastDailyReportParser(int variantIdx);
TReadParser MakeProcessStateParser();

} // namespace Protocol::Commands::Reads
