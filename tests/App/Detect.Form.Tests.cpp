/*
 * Drives the device search window and the network parameters form, with scan factories standing in
 * for the system's ports and network. A test installs a factory, queues its answers to the coming
 * modal windows in a TModalAnswerer, and then makes the call or click that opens them; the queue
 * has to be filled first, because that call returns only once the window is done. The steps of a
 * scan run while the window is open, so they can press its buttons in mid-search. Where the real
 * probe is used, an emulated printer answers it.
 */
#include "Detect.Form.h"
#include "Detect.NetParams.h"

#include "AppTestSupport.h"
#include "Common.Dialogs.InputBox.h"
#include "Common.Exception.h"
#include "Communication.Config.Utils.h"
#include "Configuration.h"
#include "ModalAnswerer.h"
#include "PrinterEmulatorFixture.h"
#include "TestValues.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

using namespace App::Detector;
using Communication::Config::Utils::ReadConfigValue;
using namespace Qt::Literals::StringLiterals;

namespace {

// Answers just the two requests identification needs: the DLE status with one byte and "#v" with a
// frame holding the name and version, shown in the list as "ORVANTA HD (wersja 2.05)". Any other
// request meets silence.
TEmulatorReply Answer(const TEmulatorRequest& request)
{
    if (request.IsStatus(DLE))
        return TEmulatorReply::Bytes("\x70");
    if (request.Payload == "#v")
        return TEmulatorReply::Frame("#RORVANTA HD/2.05/", TCheck::None);
    return TEmulatorReply::Silence();
}

// Puts the window's scan factories back after each test.
class DetectFormTest : public PrinterEmulatorTest
{
protected:
    void TearDown() override
    {
        // The factories are globals, and the tests' lambdas capture locals by reference. Left in
        // place they would refer to variables that ended with the test body.
        Detect::Form::SerialScanFactory = App::Detector::SystemSerialScan;
        Detect::Form::NetworkScanFactory = App::Detector::SystemNetworkScan;
        PrinterEmulatorTest::TearDown();
    }

    // A network scan of loopback whose steps do nothing unless told.
    static TNetworkScan LoopbackScan()
    {
        // One host and one port, with connect and probe both failing, so the scan finds nothing as
        // it stands. A test replaces just the steps it is about.
        TNetworkScan scan;
        scan.Template = "127.0.0.%d";
        scan.Ports = { 6001 };
        scan.Ping = [](const QString&) {};
        scan.ReadHosts = [] { return QStringList { "127.0.0.1" }; };
        scan.TryConnect = [](const QString&, int, int) { return false; };
        scan.Probe = [](const QString&, QString&) { return false; };
        return scan;
    }

    // The next window the code under test opens: shown, its search waited
    // for, then handed to check, whose answer is the window's result.
    static void WhenScanned(TModalAnswerer& answerer, std::function<int(TDetectForm&)> check)
    {
        // The handler runs later, inside the modal call, so check is moved into it rather than
        // referenced. The cast is unchecked: the next window to open has to be a TDetectForm.
        answerer.Then([check = std::move(check)](QDialog& dialog) {
            auto& form = static_cast<TDetectForm&>(dialog);
            form.show();
            EXPECT_TRUE(AppTest::WaitUntilScanned(form));
            return check(form);
        });
    }

    // The form being shown by the code under test.
    static TDetectForm* OpenForm()
    {
        // The entry points create the window themselves and give out no pointer, so scan steps
        // look it up among the top-level widgets. Callers use the result unchecked, which holds
        // because they run while the window is shown.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* form = qobject_cast<TDetectForm*>(widget); form && form->isVisible())
                return form;
        }
        return nullptr;
    }
};

} // namespace

TEST_F(DetectFormTest, SerialSearchListsThePrinterOnAPseudoTerminalAndGivesTheChosenOne)
{
    Printer.SetResponder(Answer);
    const QString path = Printer.OpenPseudoTerminal();
    // The port list is the pseudo terminal alone, while the probe and the port check are the real
    // ones, so the whole exchange with the emulated printer is exercised.
    Detect::Form::SerialScanFactory = [path] {
        TSerialScan scan;
        scan.PortNames = { path };
        scan.Probe = ProbeConnection;
        scan.CheckPort = CheckSerialPort;
        return scan;
    };

    TModalAnswerer answerer;
    answerer.Then([&](QDialog& dialog) {
        auto& form = static_cast<TDetectForm&>(dialog);
        // These three checks must come before show(): they describe the window before its search
        // has run, with no list and OK disabled.
        EXPECT_EQ(form.StatusLabel()->text(), "Przygotowanie skanu portów…");
        EXPECT_FALSE(form.OKButton()->isEnabled());
        EXPECT_FALSE(form.List()->isVisible());
        form.show();
        EXPECT_TRUE(AppTest::WaitUntilScanned(form));
        EXPECT_EQ(form.StatusLabel()->text(), "Znaleziono urządzeń: 1. Wybierz dwuklikiem albo zaznacz i naciśnij OK.");
        EXPECT_EQ(form.ProgressBar()->value(), form.ProgressBar()->maximum());
        EXPECT_TRUE(form.List()->isVisible());
        EXPECT_EQ(form.List()->item(0)->text(), path + " @ 115200 bit/s — ORVANTA HD (wersja 2.05)");
        EXPECT_EQ(form.List()->currentRow(), 0);
        EXPECT_GT(form.height(), UI::Modal::Scaled(form, 116));
        // The click sets the dialog's result, which is then handed back as the answer. Returning a
        // constant instead would hide an OK button that does nothing.
        form.OKButton()->click();
        return form.result();
    });
    TDetectedDevice device;
    ASSERT_TRUE(Detect::Form::DetectSerialDevice(nullptr, device));
    EXPECT_EQ(device.Port, path);
    EXPECT_EQ(device.Speed, 115200);
    EXPECT_EQ(answerer.Titles, QStringList({ "Wykrywanie urządzenia" }));
}

TEST_F(DetectFormTest, NetworkSearchFindsTheLoopbackPrinterAndADoubleClickChoosesIt)
{
    Printer.SetResponder(Answer);
    const int port = Printer.Listen();
    QString templateSeen;
    TNetDetectParams paramsSeen;
    // Keeps the arguments for the checks after the call, and also passes them on into the scan, so
    // the emulator's port is the one really tried.
    Detect::Form::NetworkScanFactory = [&](const QString& subnet, const TNetDetectParams& params) {
        templateSeen = subnet;
        paramsSeen = params;
        TNetworkScan scan = LoopbackScan();
        scan.Ports = params.Ports;
        scan.ConnectTimeout = params.ConnectTimeout;
        scan.DetectTimeout = params.DetectTimeout;
        scan.TryConnect = TryTcpConnect;
        scan.Probe = ProbeConnection;
        return scan;
    };

    TModalAnswerer answerer;
    WhenScanned(answerer, [&](TDetectForm& form) {
        EXPECT_EQ(form.List()->count(), 1);
        QListWidgetItem* item = form.List()->item(0);
        EXPECT_EQ(item->text(), u"127.0.0.1:%1 — ORVANTA HD (wersja 2.05)"_s.arg(port));
        // Emitting the signal stands in for the mouse, so the test doesn't depend on where the row
        // is drawn. The form's handler has to set the result that the next line returns.
        Q_EMIT form.List()->itemDoubleClicked(item);
        return form.result();
    });
    TDetectedDevice device;
    // The two time-outs differ on purpose: were they swapped on the way to the factory, the checks
    // below would see 400 and 300.
    ASSERT_TRUE(Detect::Form::DetectNetworkDevice(nullptr, "127.0.0.%d", { port }, 300, 400, device));
    EXPECT_EQ(answerer.Titles, QStringList({ "Wykrywanie urządzenia w sieci" }));
    EXPECT_EQ(templateSeen, "127.0.0.%d");
    EXPECT_EQ(paramsSeen.Ports, QList<int>({ port }));
    EXPECT_EQ(paramsSeen.ConnectTimeout, 300);
    EXPECT_EQ(paramsSeen.DetectTimeout, 400);
    EXPECT_TRUE(device.IsTCP);
    EXPECT_EQ(device.TCPPort, port);
}

TEST_F(DetectFormTest, CancelStopsTheSearchInEveryPhaseAndASecondCancelCloses)
{
    enum TPhase
    {
        Serial,
        Ping,
        HostProbe,
        CloseBox
    };
    for (const TPhase phase : { Serial, Ping, HostProbe, CloseBox }) {
        int stepsAfterCancel = 0;
        bool cancelled = false;
        // The first call stops the search and each later one is counted. A count of 0 at the end
        // therefore means that no watched step ran after the cancel, for example no probe of ttyB
        // after ttyA's.
        const auto cancel = [&] {
            if (cancelled) {
                ++stepsAfterCancel;
                return;
            }
            cancelled = true;
            if (phase == CloseBox)
                OpenForm()->close();
            else
                OpenForm()->CancelButton()->click();
        };
        Detect::Form::SerialScanFactory = [&] {
            TSerialScan scan;
            scan.PortNames = { "ttyA", "ttyB" };
            scan.Probe = [&](const QString&, QString&) {
                cancel();
                return false;
            };
            return scan;
        };
        Detect::Form::NetworkScanFactory = [&](const QString&, const TNetDetectParams&) {
            TNetworkScan scan = LoopbackScan();
            scan.Ports = { 1, 2, 3 };
            scan.Ping = [&](const QString& host) {
                // In the HostProbe phase pings pass untouched until the first connection attempt
                // cancels. After that a ping counts as a step too many, hence the test of
                // cancelled.
                if (phase == Ping || phase == CloseBox || cancelled)
                    cancel();
            };
            scan.TryConnect = [&](const QString&, int, int) {
                cancel();
                return false;
            };
            return scan;
        };

        TModalAnswerer answerer;
        WhenScanned(answerer, [&](TDetectForm& form) {
            EXPECT_TRUE(form.Aborted());
            EXPECT_EQ(form.StatusLabel()->text(), "Przerwano. Znaleziono: 0.");
            EXPECT_TRUE(form.isVisible());
            // The first cancel, even through the close box, just ends the search and leaves the
            // window up with its status. This second one closes it.
            form.CancelButton()->click();
            EXPECT_FALSE(form.isVisible());
            return form.result();
        });
        TDetectedDevice device;
        // The port and time-outs given here don't matter: the factory above ignores its parameters
        // and sets three ports, so that there is something left to skip.
        const bool chosen = phase == Serial
            ? Detect::Form::DetectSerialDevice(nullptr, device)
            : Detect::Form::DetectNetworkDevice(nullptr, "127.0.0.%d", { 1 }, 1, 1, device);
        EXPECT_FALSE(chosen) << phase;
        EXPECT_TRUE(cancelled) << phase;
        EXPECT_EQ(stepsAfterCancel, 0) << phase;
    }
}

TEST_F(DetectFormTest, OKDuringTheSearchTakesTheSelectedDeviceAndStopsTheSearch)
{
    QStringList probed;
    Detect::Form::SerialScanFactory = [&] {
        TSerialScan scan;
        scan.PortNames = { "ttyA", "ttyB", "ttyC" };
        scan.Probe = [&](const QString& config, QString&) {
            probed << ReadConfigValue(config, "PortName", "");
            // By now ttyA has been found and is the selected row. OK is pressed while ttyB is
            // still being probed, so ttyA is chosen although ttyB's probe also succeeds, and ttyC
            // is never reached.
            if (probed.size() == 2)
                OpenForm()->OKButton()->click();
            return true;
        };
        return scan;
    };
    TModalAnswerer answerer;
    WhenScanned(answerer, [&](TDetectForm& form) {
        EXPECT_TRUE(form.Aborted());
        return form.result();
    });
    TDetectedDevice device;
    ASSERT_TRUE(Detect::Form::DetectSerialDevice(nullptr, device));
    EXPECT_EQ(device.Port, "ttyA");
    EXPECT_EQ(probed, QStringList({ "ttyA", "ttyB" }));
}

TEST_F(DetectFormTest, ASearchThatFailsEndsTheScanningStateAndCancelCloses)
{
    Detect::Form::NetworkScanFactory = [](const QString&, const TNetDetectParams&) {
        TNetworkScan scan = LoopbackScan();
        // The return type is spelled out because a lambda that only throws would be deduced as
        // void and would not fit the step's type. The exception's message ends up in the status
        // line after the count.
        scan.ReadHosts = []() -> QStringList { throw Exception("Nie można odczytać tablicy ARP."); };
        return scan;
    };
    TModalAnswerer answerer;
    WhenScanned(answerer, [&](TDetectForm& form) {
        EXPECT_FALSE(form.Scanning());
        EXPECT_EQ(form.StatusLabel()->text(), "Przerwano. Znaleziono: 0. Nie można odczytać tablicy ARP.");
        form.CancelButton()->click();
        return form.result();
    });
    TDetectedDevice device;
    EXPECT_FALSE(Detect::Form::DetectNetworkDevice(nullptr, "127.0.0.%d", { 1 }, 1, 1, device));
}

TEST_F(DetectFormTest, NothingFoundKeepsTheWindowOpenAndTheListKeepsTenRowsAtMost)
{
    // The factory reads this by reference, so the first window searches 0 ports and the second 11.
    int devicesToFind = 0;
    Detect::Form::SerialScanFactory = [&] {
        TSerialScan scan;
        for (int i = 0; i < devicesToFind; ++i)
            scan.PortNames << u"tty%1"_s.arg(i);
        scan.Probe = [](const QString&, QString& info) {
            // With no information from the device the row shows just port and speed, without the
            // dash and name.
            info.clear();
            return true;
        };
        return scan;
    };

    TDetectForm empty(nullptr, skSerial);
    empty.show();
    ASSERT_TRUE(AppTest::WaitUntilScanned(empty));
    EXPECT_EQ(empty.StatusLabel()->text(), "Nie znaleziono urządzenia.");
    EXPECT_TRUE(empty.isVisible());
    EXPECT_FALSE(empty.OKButton()->isEnabled());

    devicesToFind = 11;
    TDetectForm many(nullptr, skSerial);
    many.show();
    ASSERT_TRUE(AppTest::WaitUntilScanned(many));
    EXPECT_EQ(many.List()->count(), 11);
    EXPECT_EQ(many.List()->item(0)->text(), "tty0 @ 115200 bit/s");
    // The limit is worked out from the real row height, so it holds with any font: rows of 20
    // pixels and a frame of 1 would give 10 * 20 + 2 = 202.
    const int rowHeight = many.List()->sizeHintForRow(0);
    const int frame = 2 * many.List()->frameWidth();
    // The eleventh row scrolls.
    EXPECT_EQ(many.List()->height(), 10 * rowHeight + frame);
}

TEST(NetParams, PortsTextToListAndBack)
{
    // Text goes in, Back is what the form writes out again, and Ticked is what a search would use.
    // In the third case " 7y " is trimmed and its small letter accepted, while "abcY", 0, 65536
    // and the empty item are dropped, which leaves 7 and 65535, both ends of the range being 1 and
    // 65535.
    struct TCase
    {
        const char* Text;
        const char* Back;
        QList<int> Ticked;
    } cases[] = {
        { "5001N,5002N,6001Y,6002N", "5001N,5002N,6001Y,6002N", { 6001 } },
        // Without its letter an item keeps all its digits, not ticked.
        { "6001", "6001N", {} },
        { " 7y , abcY,0Y,65536Y,,65535Y", "7Y,65535Y", { 7, 65535 } },
        { "", "", {} },
    };
    for (const TCase& c : cases) {
        TNetParamsForm form;
        form.SetPortsText(c.Text);
        EXPECT_EQ(form.PortsText(), c.Back) << c.Text;
        EXPECT_EQ(form.Params().Ports, c.Ticked) << c.Text;
    }
}

TEST(NetParams, AskLoadsAndOnDetectStoresTheSettings)
{
    TConfiguration& config = Configuration::Config();
    config.WriteString("WykrywanieSieci", "Porty", "6001Y,9100N");
    config.WriteString("WykrywanieSieci", "TimeoutLaczenia", "750");
    // Not a number, so the form is expected to show the default of 500 instead.
    config.WriteString("WykrywanieSieci", "TimeoutWykrywania", "xyz");

    TModalAnswerer answerer;
    answerer.Then([](QDialog& dialog) {
        auto& form = static_cast<TNetParamsForm&>(dialog);
        EXPECT_EQ(form.PortsText(), "6001Y,9100N");
        EXPECT_EQ(form.ConnEdit()->text(), "750");
        EXPECT_EQ(form.DetEdit()->text(), "500");
        // The time-out edits take digits only.
        QTest::keyClicks(form.ConnEdit(), "-1a2");
        EXPECT_EQ(form.ConnEdit()->text(), "75012");
        // An emptied time-out falls back to 500 on Detect, both in the returned parameters and in
        // the settings. The 750 stored before is overwritten.
        form.ConnEdit()->setText("");
        form.PortsList()->item(1)->setCheckState(Qt::Checked);
        form.DetectButton()->click();
        return form.result();
    });
    TNetDetectParams params;
    ASSERT_TRUE(Detect::NetParams::AskNetDetectParams(nullptr, params));
    EXPECT_EQ(params.Ports, QList<int>({ 6001, 9100 }));
    EXPECT_EQ(params.ConnectTimeout, 500);
    EXPECT_EQ(params.DetectTimeout, 500);
    EXPECT_EQ(config.ReadString("WykrywanieSieci", "Porty", ""), "6001Y,9100Y");
    EXPECT_EQ(config.ReadString("WykrywanieSieci", "TimeoutLaczenia", ""), "500");

    // Defaults and Cancel: nothing is stored.
    answerer.Then([](QDialog& dialog) {
        auto& form = static_cast<TNetParamsForm&>(dialog);
        // Defaults changes just what the form shows. The settings keep the ports stored by the
        // first round, which the last check reads back.
        form.DefaultsButton()->click();
        EXPECT_EQ(form.PortsText(), "5001N,5002N,6001Y,6002N");
        EXPECT_EQ(form.ConnEdit()->text(), "500");
        form.CancelButton()->click();
        return form.result();
    });
    EXPECT_FALSE(Detect::NetParams::AskNetDetectParams(nullptr, params));
    EXPECT_EQ(config.ReadString("WykrywanieSieci", "Porty", ""), "6001Y,9100Y");
}

TEST(NetParams, AddAndRemovePorts)
{
    TNetParamsForm form;
    form.SetPortsText("6001N");
    TModalAnswerer answerer;
    const auto typePort = [](const QString& text) {
        // The text is captured by copy, since the handler runs only when the box opens and the
        // argument may be a temporary that is gone by then.
        return [text](QDialog& dialog) {
            auto& input = static_cast<TInputBoxForm&>(dialog);
            EXPECT_EQ(input.windowTitle(), "Dodaj port");
            EXPECT_EQ(input.Prompt(), "Numer portu TCP/IP:");
            input.SetText(text);
            return int(UI::Modal::mrOk);
        };
    };
    const auto confirm = [](QDialog&) { return int(UI::Modal::mrOk); };

    // The spaces are trimmed, and a new port is added at the end, ticked and made current.
    answerer.Then(typePort(" 9100 "));
    form.AddButton()->click();
    EXPECT_EQ(form.PortsText(), "6001N,9100Y");
    EXPECT_EQ(form.PortsList()->currentRow(), 1);

    // A port already listed stays as it is.
    answerer.Then(typePort("6001"));
    form.AddButton()->click();
    EXPECT_EQ(form.PortsText(), "6001N,9100Y");

    for (const char* bad : { "0", "65536", "abc", "" }) {
        // A bad number opens two windows in turn, the input box and then a message to confirm, so
        // two answers are queued for each click.
        answerer.Then(typePort(bad)).Then(confirm);
        form.AddButton()->click();
    }
    // Skips the titles of the two earlier input boxes. Of the eight that follow, the four input
    // boxes match and the four messages do not, so each bad number was asked for just once.
    EXPECT_EQ(answerer.Titles.mid(2).filter("Dodaj port").size(), 4);
    EXPECT_EQ(form.PortsText(), "6001N,9100Y");

    form.PortsList()->setCurrentRow(0);
    form.RemoveButton()->click();
    EXPECT_EQ(form.PortsText(), "9100Y");
    // With no current row, Remove has to leave the list alone.
    form.PortsList()->setCurrentRow(-1);
    form.RemoveButton()->click();
    EXPECT_EQ(form.PortsText(), "9100Y");
}
