#pragma once

#include "Protocol.Commands.Reads.ComboTable.h"

// The values of one kind of device information under their keys.
using TDeviceInfoAnswer = TReadValues;

// The device-information read: seventeen kinds of information, each read
// with one request and shown as "label: value" lines.
namespace Protocol::Commands::DeviceInfo {

// The kinds, by their index among the read's variants.
enum TDeviceInfoKind
{
    dikGeneral,
    dikFiscalMemory1,
    dikFiscalMemory2,
    dikFiscalMemory3,
    dikFiscalMemory4,
    dikPowerState,
    dikPowerDetails,
    dikDisplayType,
    dikPrintState,
    dikDrawerState,
    dikCache,
    dikProtectedMemory,
    dikGoodsDatabase,
    dikPortKind,
    dikProducerOptions,
    dikFiscalization,
    dikFeatures,
    dikCount
};

// The bits of the producer options ("51$I").
enum TProducerOption
{
    poPharmacy = 1,
    poTicketMachine = 2,
    poDailyReports1830 = 4,
    poWideHead = 8
};

// A fresh spec on each call; the parsers keep no state.
TReadComboSpec BuildDeviceInfoReadSpec();

// The values of an answer of the kind, which the kind's lines show; an
// unknown kind has none.
TDeviceInfoAnswer ParseDeviceInfoAnswer(int kind, const QString& answer);

// The producer option bits of a "51$I" answer, 0 when they are no number.
int ProducerOptions(const TDeviceInfoAnswer& values);

// Appends the translated line (label and value apart, indentation kept).
void AddInfoLine(QStringList& lines, const QString& text);

// "Tak" or "Nie".
QString YesNoText(bool flag);

} // namespace Protocol::Commands::DeviceInfo
