/*
 * Decides from a small table whether a driver's printers have a feature. A row gives the highest
 * feature number that driver reaches. A driver without a row reaches 8, so feature 9 is refused
 * there.
 */
#include "Control.Features.h"

#include <array>

namespace {

struct TDriverFeatures
{
    const char* Driver;
    int LastFeature; // features 1 to this one
};

constexpr std::array<TDriverFeatures, 5> DriverFeatures = { {
    { "ONLINE PL 3.0", zfpfNegativeTotalDiscounts },
    { "KESTRO ONLINE PL 2.0", zfpfNegativeTotalDiscounts },
    { "KESTRO ONLINE PL 1.0", zfpfNegativeTotalDiscounts },
    { "KESTRO E PL 2.0", zfpfExtendedPayments },
    { "MARNI E PL 2.0", zfpfExtendedPayments },
} };

} // namespace

namespace Control::Features {

bool IsSupported(const QString& driver, int feature)
{
    int last = zfpfCashierTxtSections;
    for (const TDriverFeatures& row : DriverFeatures)
        if (driver.compare(QLatin1String(row.Driver), Qt::CaseInsensitive) == 0)
            last = row.LastFeature;
    // Zero and negative feature numbers are refused for every driver.
    return feature >= zfpfItemPercDiscounts && feature <= last;
}

} // namespace Control::Features
