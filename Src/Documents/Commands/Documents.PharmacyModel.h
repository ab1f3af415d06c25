#pragma once

#include "Documents.DocumentSend.h"

#include <QList>
#include <QString>
#include <QStringList>

// One item row of a pharmacy receipt: the grid's six cells as typed.
struct TPharmacyItemRow
{
    QString Name;
    QString Quantity;
    QString PTU;
    QString Price;
    QString Fee; // the patient's fee
    QString Prescription;

    bool operator==(const TPharmacyItemRow&) const = default;
};

// A whole pharmacy receipt as its window holds it.
struct TPharmacyModel
{
    static constexpr int DefaultItemRows = 30;

    int ReceiptType = 0; // 0 on-line, 1 off-line
    QList<TPharmacyItemRow> Items = QList<TPharmacyItemRow>(DefaultItemRows);
    QStringList FooterLines;
    QString Cash = QStringLiteral("0");
    QString Cashier = QStringLiteral("00A");
    QString Copies = QStringLiteral("1");

    bool operator==(const TPharmacyModel&) const = default;
};

// The pharmacy receipt's totals and the commands of one send.
namespace Documents::PharmacyModel {

// The fees of every named row: added for a positive quantity, subtracted
// otherwise, each without its own sign.
double FeeTotal(const TPharmacyModel& model);
// The eight lanes A to G and Z over every named row, no discount.
double ItemsTotal(const TPharmacyModel& model);
// The number of lines an off-line receipt announces: the named rows, as
// many as are sent.
int LinesCount(const TPharmacyModel& model);

TDocumentSend BuildSend(const TPharmacyModel& model, const QString& cashName, const QString& cashierName, int codePage);

// Cleared as "Nowy paragon apteczny" does.
TPharmacyModel Cleared();

} // namespace Documents::PharmacyModel
