#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The additional lines after the fiscal part of a receipt, the "$z" family.
namespace Protocol::Commands::AdditionalLines {

// One footer keyword: the id the printer gets and the name the list shows.
struct TFooterKeyword
{
    int Id;
    const char* Name; // UTF-8
};

constexpr int FooterKeywordCount = 123;
extern const TFooterKeyword FooterKeywords[FooterKeywordCount];

// End types of the printout.
constexpr int EndNormal = 0;
constexpr int EndWithoutCut = 1;
constexpr int EndBlockMode = 2;

// "4$z" (taken) or "8$z" (returned) text CR quantity CR amount "/".
QByteArray BuildDepositLineCommand(
    bool returned, const QString& text, const QString& quantity, const QString& amount, int codePage);
// "12$z".
QByteArray BuildPaymentSettlementCommand();
// "20;" id "$z" text CR; the id as typed.
QByteArray BuildFooterLineCommand(const QString& footerId, const QString& text, int codePage);
// "24;" (or "99;" for a payment in euro) count "$z" and each line with CR.
QByteArray BuildInfoLinesCommand(bool euro, const QStringList& lines, int codePage);
// "28;" end type "$z"; any value is sent as it is.
QByteArray BuildEndOfPrintoutCommand(int endType);

} // namespace Protocol::Commands::AdditionalLines
