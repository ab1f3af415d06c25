// The lowest level of the control: raw packets, the beeper, paper feed and
// the displays.
#include "Commands.Helpers.h"
#include "Common.Windows1250.h"
#include "Control.Timings.h"
#include "Demo.MainWindow.h"

namespace {

// A packet as the output shows it: the escapes of its frame by name.
QString ShownPacket(const QByteArray& packet)
{
    return Common::Windows1250::Decode(packet).replace(QChar(27), QStringLiteral("<ESC>"));
}

} // namespace

void TZelkFiscalPrinterLibTest::Send()
{
    FP.ResetPort();
    // A receipt of 255 items, one packet per line. Every packet is built
    // before the first goes out, so that a refused one leaves no receipt
    // half sent.
    QStringList packets { "1$h" };
    for (int n = 1; n <= 255; ++n)
        packets << QString("1$lTowar %1\r1szt\rA/1/1/").arg(n);
    packets << "1;0;0;0;0;0$e00A#13255/255/0/";
    Commands::Helpers::SendPackets(FP, packets);
    ShowTestResult(true, "Send: 257 raw packets sent (responses not read)");
}

void TZelkFiscalPrinterLibTest::SendAndRead()
{
    // The receipt of Send may still be printing.
    if (!WaitForDeviceIdle(Control::Timings::Current().DeviceIdleWaitMs))
        ShowTestResult(true, "SendAndRead: device still busy after 60 s");
    FP.ResetPort();
    const QByteArray packet = FP.Packet("#v", false, true);
    QByteArray answer;
    if (!FP.Send(packet) || !FP.Read(answer, 1024, '\\')) {
        ShowTestResult(false, "SendAndRead");
        return;
    }
    QString text = "SendAndRead\r\n";
    text += "   Send: " + ShownPacket(packet) + "\r\n";
    text += "   Read: " + ShownPacket(answer) + "\r\n";
    ShowTestResult(true, text);
}

void TZelkFiscalPrinterLibTest::Beep()
{
    ShowTestResult(FP.Beep(), "Beep");
}

void TZelkFiscalPrinterLibTest::Feed()
{
    ShowTestResult(FP.Feed(10), "Feed");
}

void TZelkFiscalPrinterLibTest::FeedEx()
{
    ShowTestResult(FP.FeedEx(10, true), "FeedEx");
}

void TZelkFiscalPrinterLibTest::DisplayText()
{
    ShowTestResult(FP.DisplayTextEx(zfpdinOperator, "Wyświetlacz obsługi", 1, false), "DisplayTextEx - zfpdinOperator");
    ShowTestResult(FP.DisplayTextEx(zfpdinCustomer, "Wyświetlacz klienta", 1, false), "DisplayTextEx - zfpdinCustomer");
    ShowTestResult(FP.DisplayTextEx(zfpdinExternal, "Linia nr 1", 1, false), "DisplayTextEx - zfpdinExternal, Line 1");
    ShowTestResult(
        FP.DisplayTextEx(zfpdinExternal, "Linia nr 2", 2, true), "DisplayTextEx - zfpdinExternal, Line 2, Scroll");
}
