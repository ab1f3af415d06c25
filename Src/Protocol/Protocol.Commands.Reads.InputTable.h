#pragma once

#include "Protocol.Commands.Reads.h"
#include "Protocol.Commands.SingleValue.h"

#include <QByteArray>
#include <QList>

#include <optional>

// One input box of a read that asks the user for values.
struct TReadInputField
{
    QString Caption; // Polish; translated when shown
    QString DefaultText;
    TValueTransform Transform = vtNone;
};

// A read whose request carries typed values: Prefix, the values with Sep
// between them, Suffix.
struct TReadInputSpec
{
    QList<TReadInputField> Fields;
    QByteArray Prefix;
    QByteArray Sep;
    QByteArray Suffix;
    bool ResponseHasCRC = false; // the request always has check digits
    TReadParser Parse;
};

// "$G": whether the name is blocked at its rate (nothing for a state the
// read does not know) and the rate as sent.
struct TSalePossibilityAnswer
{
    bool Answered = false;
    std::optional<bool> Blocked;
    QString TaxRate;
};

// "#M": the currency's exchange rate as sent.
struct TExchangeRateAnswer
{
    bool Answered = false;
    QString Rate;
};

namespace Protocol::Commands::Reads {

// The read-input spec of an operation; false and an empty spec for any other
// id.
bool TryGetReadInputCommand(int operationId, TReadInputSpec& spec);

// The request with each value put in as its field's transform says (in the
// session's output code page); a missing value is empty but keeps its
// separator.
QByteArray BuildReadInputRequest(const TReadInputSpec& spec, const QStringList& values, int codePage);

// The answers whose values are read back, which their lines show.
TSalePossibilityAnswer ParseSalePossibilityAnswer(const QString& answer);
TExchangeRateAnswer ParseExchangeRateAnswer(const QString& answer);

} // namespace Protocol::Commands::Reads
