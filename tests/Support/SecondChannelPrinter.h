#pragma once

#include "Device.Session.h"
#include "PrinterEmulator.h"
#include "PrinterModel.h"

// A second scripted printer, with its own model, on the session's "PC2"
// channel (which the session opens on first use):
//
//     TSecondChannelPrinter pc2(Session, ReadTimeoutMs);
//     pc2.Model.AddCommandHook(store.Hook());
//     ... a view on PC2 talks ...
//     EXPECT_EQ(pc2.Printer.Requests().size(), 1u);
struct TSecondChannelPrinter
{
    TSecondChannelPrinter(TDeviceSession& session, int readTimeoutMs)
    {
        const quint16 port = Printer.Listen();
        Printer.SetResponder(Model.Responder());
        session.SetPC2ConfigString(EmulatorConfig::Client(port, readTimeoutMs));
    }

    TPrinterModel Model;
    TPrinterEmulator Printer;
};
