#pragma once

#include <QByteArray>
#include <QString>

// One article sold as a whole receipt in a single ">f" command; the printer
// answers with the number of the printed receipt.
namespace Protocol::Commands::SingleLineReceipt {

// The marker of the answer.
inline constexpr char AnswerMarker[] = ">F";

// paymentType ">f" name CR quantity CR PTU "/" price "/" amount "/"
// paymentAmount "/" paymentDescription CR; the numbers with "," as ".".
QByteArray BuildSingleLineReceiptCommand(int paymentType, const QString& name, const QString& quantity,
    const QString& ptu, const QString& price, const QString& amount, const QString& paymentAmount,
    const QString& paymentDescription, int codePage);

// The text after the first ">F" up to the next "/" (or the end); empty when
// the answer has no ">F".
QString ParseReceiptNumber(const QString& answer);

} // namespace Protocol::Commands::SingleLineReceipt
