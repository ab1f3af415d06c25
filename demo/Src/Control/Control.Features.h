#pragma once

#include <QString>

// The receipt features a driver's printers have, known without asking the
// device.
enum TZelkFPFeature
{
    zfpfItemPercDiscounts = 1,
    zfpfTotalPercDiscounts = 2,
    zfpfItemCashDiscounts = 3,
    zfpfTotalCashDiscounts = 4,
    zfpfHeaderTxtSections = 5,
    zfpfItemTxtSections = 6,
    zfpfFooterTxtSections = 7,
    zfpfCashierTxtSections = 8,
    zfpfFractionalPercDiscounts = 9,
    zfpfExtendedPayments = 10,
    zfpfReturnReceipts = 11,
    zfpfContainerReturnReceipts = 12,
    zfpfNegativeItemDiscounts = 13,
    zfpfNegativeTotalDiscounts = 14
};

namespace Control::Features {

// Whether the driver (letter case ignored) has the feature: the online
// drivers all fourteen, the "E" drivers all but the negative discounts and
// return receipts, the others the discounts and text sections (1 to 8).
bool IsSupported(const QString& driver, int feature);

} // namespace Control::Features
