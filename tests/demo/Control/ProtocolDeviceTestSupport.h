#pragma once

#include "AnimationStore.h"
#include "Control.ProtocolDevice.h"
#include "Control.ZelkFiscalPrinter.h"
#include "Device.Session.h"
#include "DeviceAPIStore.h"
#include "ECopyStore.h"
#include "EDocumentsStore.h"
#include "FiscalPrinterStore.h"
#include "OnlineSettingsStore.h"
#include "PrinterEmulatorFixture.h"
#include "PrinterModel.h"
#include "Protocol.Encoding.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The control with its device path open to tests, which call members by
// name.
class TOpenControl : public TZelkFiscalPrinter
{
public:
    using TZelkFiscalPrinter::Invoke;
};

// Opens the control's link to the scripted printer on loopback TCP, with
// short waits for a printer that does not answer.
inline void OpenOnLoopback(TOpenControl& fp, TPrinterEmulator& printer)
{
    TDeviceSessionTimings timings;
    timings.OpenWaitMs = 500;
    timings.AvailabilityPauseMs = 5;
    fp.Session().SetTimings(timings);
    fp.SetPortConfigString(QStringLiteral("PortName=TCP/IP;Host=127.0.0.1;Port=%1;ConnectionTimeout=1000;Timeout=1000")
                               .arg(printer.Listen()));
    fp.SetActive(true);
}

// The shipped control on the scripted printer: the printer's sales and
// settings kept by the fiscal store, its e-document settings by the
// e-documents store, its payment terminal by the device API store, its
// server addresses by the online settings store, its animations and its
// electronic copy by theirs, the link open on loopback TCP.
class ProtocolDeviceTest : public PrinterEmulatorTest
{
protected:
    void SetUp() override
    {
        PrinterEmulatorTest::SetUp();
        Store.Install(Model);
        Model.AddStore(EDocuments.Store());
        Api.AttachTo(Model);
        Model.AddStore(Online.Store());
        Animations.AttachTo(Model);
        Model.AddStore(ECopy.Store());
        Printer.SetResponder(Model.Responder());
        OpenOnLoopback(FP, Printer);
        ASSERT_TRUE(FP.Active()) << FP.LastErrorMessage().toStdString();
    }

    void TearDown() override
    {
        FP.SetActive(false);
        PrinterEmulatorTest::TearDown();
    }

    // Texts as the printer gets them: in the session's code page, Mazovia.
    static QByteArray Device(const QString& text) { return Protocol::Encoding::EncodeForPrinter(text, 0); }

    size_t Mark() const { return Printer.Requests().size(); }

    // The frames the printer got since the mark, without the result
    // queries ("#n") and the error-mode setting ("1#e") around them.
    QList<QByteArray> FramesSince(size_t mark) const
    {
        QList<QByteArray> frames;
        const auto requests = Printer.Requests();
        for (size_t index = mark; index < requests.size(); ++index) {
            const TEmulatorRequest& request = requests.at(index);
            if (request.Kind != TEmulatorRequest::TKind::Frame || request.Payload == "#n" || request.Payload == "1#e")
                continue;
            frames << request.Payload;
        }
        return frames;
    }

    TPrinterModel Model;
    TFiscalPrinterStore Store;
    TEDocumentsStore EDocuments;
    TDeviceAPIStore Api;
    TOnlineSettingsStore Online;
    TAnimationStore Animations;
    TECopyStore ECopy;
    TOpenControl FP;
};
