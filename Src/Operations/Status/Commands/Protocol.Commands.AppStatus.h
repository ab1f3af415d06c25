#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>

// The printer's relay between a controlling application ("PC") and the one
// that carries a payment or loyalty transaction out ("PC2"): "^r" reads the
// commands sent to the application and sets its transaction's status, "^s"
// drives the application's transaction and reads its status. Every field
// goes out in the printer's code page.
namespace Protocol::Commands::AppStatus {

struct TCodeText
{
    int Code;
    const char* Text;
};

// The option bits 0 to 2 as a "^r" answer (and the option list) shows them,
// and as a "^s" answer does.
extern const std::array<const char*, 3> ApplicationOptionTexts;
extern const std::array<const char*, 3> StatusOptionTexts;

// The transaction status a "^s" answer carries; other codes show as numbers.
extern const std::array<TCodeText, 10> TransactionStatusTexts;
// The functions a "^r" answer names; other codes show as numbers.
extern const std::array<TCodeText, 2> FunctionTexts;
// Indexed by their code.
extern const std::array<const char*, 2> TransactionTypeTexts;
extern const std::array<const char*, 4> ValueTypeTexts;

// Every "," made "."; blanks stay.
QString AmountForDevice(const QString& amount);

// function ";" transactionType ";^r" state "/" options "/" valueType "/"
// amount "/" data CR.
QByteArray BuildApplicationCommand(const QString& function, const QString& transactionType, const QString& state,
    const QString& valueType, const QString& amount, const QString& data, int options, int codePage);

// function ";" transactionType ";0;^s" amount "/" data CR.
QByteArray BuildStatusCommand(
    const QString& function, const QString& transactionType, const QString& amount, const QString& data, int codePage);

// The fields after the first "^r" (function, transaction type, options,
// amount up to "/" each, data up to CR) as translated lines; missing fields
// read empty, and options that are no number list every option.
QStringList DecodeApplicationAnswer(const QString& answer);

// The fields after the first "^s" (status, options, value type, value up to
// "/" each, data up to CR) as translated lines.
QStringList DecodeStatusAnswer(const QString& answer);

} // namespace Protocol::Commands::AppStatus
