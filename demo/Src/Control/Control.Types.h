#pragma once

#include "Common.Conversions.h"

#include <QMetaType>
#include <QString>
#include <QtGlobal>
#include <QVariant>

// Money as the control passes it: a fixed-point amount with four decimal
// places, held as ten-thousandths so sums never drift.
struct TCurrency
{
    qint64 Value = 0; // ten-thousandths

    static TCurrency FromUnits(qint64 tenThousandths) { return TCurrency { tenThousandths }; }
    // The nearest amount; exact halves go to the even neighbour.
    static TCurrency FromDouble(double amount);
    double ToDouble() const { return double(Value) / 10000.0; }
    // "12.3400": always four decimals and ".".
    QString ToString() const;
    // As the control's calls carry it, and back: a variant of a number is
    // taken as a number of units.
    QVariant ToVariant() const;
    static TCurrency FromVariant(const QVariant& value);

    friend bool operator==(const TCurrency&, const TCurrency&) = default;
    friend TCurrency operator+(TCurrency a, TCurrency b) { return TCurrency { a.Value + b.Value }; }
    friend TCurrency operator-(TCurrency a, TCurrency b) { return TCurrency { a.Value - b.Value }; }
};
Q_DECLARE_METATYPE(TCurrency)

// The control's LastError values; 1 is the control's own, for a call the
// device (or the control itself) refused.
namespace Control::Errors {

constexpr int None = 0;
constexpr int Refused = 1;
constexpr int Communication = 2;
constexpr int Timeout = 3;

// The control's own text of each value.
QString Message(int lastError);

} // namespace Control::Errors

// The displays of DisplayTextEx.
enum TZelkFPDisplayIndex
{
    zfpdinOperator = 1,
    zfpdinCustomer = 2,
    zfpdinExternal = 4
};
