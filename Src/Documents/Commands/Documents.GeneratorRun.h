#pragma once

#include "Documents.GeneratorModel.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

class TDeviceSession;

// What a generator run asks of its window.
struct TGeneratorHooks
{
    // The totals check found a difference: the warning's text.
    std::function<void(const QString& text)> Warning;
    // Receipt done of total printed; the window shows it and handles its
    // pending events once.
    std::function<void(int done, int total)> Progress;
    // The pause between two receipts.
    std::function<void(int seconds)> Pause;
};

// One printed line of a generated receipt: its command and what the
// results file and the running totals keep of it.
struct TGeneratedLine
{
    QByteArray Command;
    QString Name;
    QString PTU;
    QString Price; // as typed in the table
    double Amount = 0;
};

struct TGeneratedReceipt
{
    QByteArray Open;
    QList<TGeneratedLine> Lines;
    QByteArray End;
    double Total = 0;

    QList<QByteArray> AllPayloads() const;
};

// A series of generated receipts sent to the printer. Everything runs on
// the caller's thread; the first failure of the printer or the link ends
// the run and passes to the caller, after the results file got the lines
// printed so far.
namespace Documents::GeneratorRun {

// The cash-information dialect of the operation-21 reads for a choice of
// the "Odbieraj informacje" list.
int CashInfoVariant(int protocolChoice);

// One whole receipt from the current row on; row moves on line by line and
// carries on to the next receipt.
TGeneratedReceipt BuildReceipt(const TGeneratorDocument& document, const QString& activeLetters, int& row,
    GeneratorModel::TRandom& random, int codePage);

// The run: every receipt is built and checked whole before its first
// command goes out.
void Run(TDeviceSession& session, const TGeneratorDocument& document, GeneratorModel::TRandom& random,
    const TGeneratorHooks& hooks);

} // namespace Documents::GeneratorRun
