/*
 * Restarts the stored line numbers of the receipt-line views and turns the text of a number field
 * into the number to start from.
 */
#include "Operations.Views.LineNumbering.h"

#include "Configuration.h"
#include "Protocol.Commands.Fields.h"

namespace Operations::Views::LineNumbering {

void ResetLineNumber(const QString& viewClass)
{
    Configuration::Config().WriteString(
        Configuration::OperationSection(viewClass), QStringLiteral("LineNumber"), QStringLiteral("1"));
}

void ResetLineNumbers()
{
    ResetLineNumber(QStringLiteral("TReceiptLineView"));
    ResetLineNumber(QStringLiteral("TPharmacyReceiptLineView"));
}

int ReadStartNumber(const QString& text)
{
    // The fallback does not rely on what a failed parse leaves in number.
    int number = 1;
    return Protocol::Commands::Fields::TryParseInt(text.trimmed(), number) ? number : 1;
}

} // namespace Operations::Views::LineNumbering
