// The card payment terminal behind the device (ECR-EFT): the link's
// settings and its test, a card payment started and cancelled, the state of
// the last terminal transaction.
#include "Demo.MainWindow.h"

namespace {

// 123.00 gross, of which 23.00 tax, in zloty, without cash back.
IZelkFPEFTPayment SampleEFTPayment()
{
    IZelkFPEFTPayment payment;
    payment.TransactionID = "";
    payment.GrossAmount = 123.00;
    payment.NetAmount = 100.00;
    payment.VATAmount = 23.00;
    payment.CashbackAmount = 0;
    payment.CashbackLimit = 0;
    payment.CurrencyCode = "PLN";
    payment.AdditionalData = "";
    return payment;
}

} // namespace

void TZelkFiscalPrinterLibTest::ReadEFTSettings()
{
    IZelkFPEFTSettings settings;
    if (FP.ReadEFTSettings(settings))
        ShowTestResult(true, "ReadEFTSettings:\r\n\r\n" + settings.AsString() + "\r\n\r\n");
    else
        ShowTestResult(false, "ReadEFTSettings");
}

void TZelkFiscalPrinterLibTest::WriteEFTSettings()
{
    // The speed is changed and put back; the command stops at the first
    // step that fails.
    IZelkFPEFTSettings settings;
    if (!FP.ReadEFTSettings(settings)) {
        ShowTestResult(false, "ReadEFTSettings");
        return;
    }
    ShowTestResult(true, "ReadEFTSettings:\r\n\r\n" + settings.AsString() + "\r\n\r\n");
    const int speed = settings.Speed;
    settings.Speed = 115200;
    if (!FP.WriteEFTSettings(settings)) {
        ShowTestResult(false, "WriteEFTSettings");
        return;
    }
    ShowTestResult(true, "WriteEFTSettings");
    ReadEFTSettings();
    settings.Speed = speed;
    if (!FP.WriteEFTSettings(settings)) {
        ShowTestResult(false, "WriteEFTSettings");
        return;
    }
    ShowTestResult(true, "WriteEFTSettings");
    ReadEFTSettings();
}

void TZelkFiscalPrinterLibTest::TestEFTConnection()
{
    bool connected = false;
    if (FP.TestEFTConnection(connected))
        ShowTestResult(true, QString("TestEFTConnection(EFTIsConnected: %1)").arg(connected ? "Yes" : "No"));
    else
        ShowTestResult(false, "TestEFTConnection");
}

void TZelkFiscalPrinterLibTest::WriteEFTPayment()
{
    ShowTestResult(FP.WriteEFTPayment(zfpeaPerform, SampleEFTPayment()), "WriteEFTPayment");
}

void TZelkFiscalPrinterLibTest::CancelEFTPayment()
{
    ShowTestResult(FP.WriteEFTPayment(zfpeaCancel, SampleEFTPayment()), "WriteEFTPayment");
}

void TZelkFiscalPrinterLibTest::ReadEFTPaymentState()
{
    IZelkFPEFTPaymentState state;
    if (FP.ReadEFTPaymentState(zfpitLastTransaction, state))
        ShowTestResult(true, "ReadEFTPaymentState:\r\n\r\n" + state.AsString() + "\r\n\r\n");
    else
        ShowTestResult(false, "ReadEFTPaymentState");
}
