// The device's database of goods: whether a name may be sold in a tax
// rate, and the check of names against it.
#include "Demo.MainWindow.h"

void TZelkFiscalPrinterLibTest::CheckSalePossibility()
{
    // A name sold once in one rate is refused in another.
    for (const QString rate : { "B", "F" }) {
        bool canBeSold = false;
        if (FP.CheckSalePossibility("Mąka wrocławska", rate, canBeSold))
            ShowTestResult(true,
                "CheckSalePossibility:\r\n  Mąka wrocławska (" + rate + ") "
                    + (canBeSold ? "can be sold" : "can not be sold") + "\r\n");
        else
            ShowTestResult(false, "CheckSalePossibility");
    }
}

void TZelkFiscalPrinterLibTest::CheckDatabase()
{
    const bool begun = FP.DatabaseCheckBegin(zfpdcmCheck);
    ShowTestResult(begun, "DatabaseCheckBegin");
    if (!begun)
        return;
    for (const char* rate : { "A", "B", "F" })
        ShowTestResult(FP.DatabaseCheckItem("Mąka wrocławska", rate), "DatabaseCheckItem");
    ShowTestResult(FP.DatabaseCheckFinish(), "DatabaseCheckFinish");
}
