#pragma once

#include "App.MainWindow.h"
#include "App.Session.h"
#include "AppTestSupport.h"
#include "DesktopRecorder.h"
#include "ModalAnswerer.h"
#include "PrinterModel.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

#include <memory>

namespace AppTest {

// The main window with its log in a folder of its own, what it asks of the
// desktop and its dialogs recorded, and a printer model on loopback.
class TMainWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetSettings();
        ASSERT_TRUE(LogFolder.isValid());
        SetSetting(Configuration::Logowanie::Section, Configuration::Logowanie::Folder, LogFolder.path());
    }

    void TearDown() override
    {
        Window.reset();
        ResetSettings();
    }

    void Create(const QStringList& arguments = {})
    {
        Window = std::make_unique<TMainWindow>(arguments);
        UseShortTimings(App::Session::Session());
    }

    // A printer model on loopback that the "PC" string reaches as a client.
    void UsePrinterAsClient()
    {
        Printer.SetResponder(Model.Responder());
        Port = Printer.Listen();
        App::Session::WriteChannelConfig(QStringLiteral("PC"), EmulatorConfig::Client(Port, 300));
    }

    QTemporaryDir LogFolder;
    TDesktopRecorder Desktop;
    TModalAnswerer Dialogs;
    TPrinterEmulator Printer;
    TPrinterModel Model;
    quint16 Port = 0;
    std::unique_ptr<TMainWindow> Window;
};

} // namespace AppTest
