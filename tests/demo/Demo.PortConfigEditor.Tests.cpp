/*
 * Checks the port config dialog from three sides: the string it takes and gives back, what closing
 * it does, and the fields it keeps in the settings file. Tests of the string build the editor
 * directly and go through SetPortConfigString and PortConfigString. Tests of closing call
 * EditPortConfigString, with a TModalAnswerer queued beforehand to act inside the modal dialog.
 * The TDemoSettings object ties them together: the editor takes stored fields from it when built,
 * and a closed dialog leaves its fields there.
 */
#include "ModalAnswerer.h"
#include "Common.IniFile.h"
#include "Demo.PortConfigEditor.h"
#include "DemoTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QStackedWidget>

// Adds nothing to DemoSettingsTest; it gives these tests a suite name of their own.
class PortConfigEditorTest : public DemoSettingsTest
{
};

TEST_F(PortConfigEditorTest, ShowsThePageOfTheTypeAndWritesItsString)
{
    TDemoSettings settings;
    TPortConfigStringEditor editor(settings);
    editor.SetPortConfigString(QStringLiteral("PortName=TCP/IP;Host=127.0.0.1;ConnectionTimeout=20000;Timeout=7000"));
    EXPECT_EQ(editor.Connections->currentWidget()->objectName(), QStringLiteral("TCPIP"));
    EXPECT_EQ(editor.TCPIPConnectionTimeout->text(), QStringLiteral("20000"));
    EXPECT_EQ(editor.TCPIPTimeout->text(), QStringLiteral("7000"));
    // The input has no Port, so the editor supplies 5002, while both given timeouts come back
    // unchanged.
    EXPECT_EQ(editor.PortConfigString(),
        QStringLiteral("PortName=TCP/IP;Host=127.0.0.1;Port=5002;ConnectionTimeout=20000;Timeout=7000"));

    // The same editor now takes a string of another type, so the page has to switch with it.
    editor.SetPortConfigString(QStringLiteral("PortName=COM2;Parity=O"));
    EXPECT_EQ(editor.Connections->currentWidget()->objectName(), QStringLiteral("RS232"));
    // The machine's ports, COM ports in number order.
    ASSERT_EQ(editor.SerialPortName->count(), 3);
    EXPECT_EQ(editor.SerialPortName->itemText(0), QStringLiteral("COM1"));
    // Sorted as text, COM10 would come right after COM1.
    EXPECT_EQ(editor.SerialPortName->itemText(2), QStringLiteral("COM10"));
    EXPECT_EQ(editor.SerialPortWriteTimeout->text(), QStringLiteral("50"));
    // Only Parity was given besides the port name; the other keys are filled with defaults, such
    // as Speed=9600.
    EXPECT_EQ(editor.PortConfigString(),
        QStringLiteral("PortName=COM2;DataBits=8;Speed=9600;Parity=O;StopBits=1;FlowControl=N;ReadTimeout=40000;"
                       "WriteTimeout=50;UseReadBuffer=1"));

    // Typed texts go out as they stand.
    editor.SerialPortSpeed->setEditText(QStringLiteral("250000"));
    editor.SerialPortName->setEditText(QStringLiteral("/dev/ttyUSB3"));
    editor.SerialPortUseReadBuffer->setChecked(false);
    EXPECT_EQ(editor.PortConfigString(),
        QStringLiteral("PortName=/dev/ttyUSB3;DataBits=8;Speed=250000;Parity=O;StopBits=1;FlowControl=N;"
                       "ReadTimeout=40000;WriteTimeout=50;UseReadBuffer=0"));

    // The page follows the type selector without a new string. Index 2 is the hub; the tests below
    // use index 1 for TCP/IP.
    editor.ConnectionType->setCurrentIndex(2);
    EXPECT_EQ(editor.Connections->currentWidget()->objectName(), QStringLiteral("ZelkCommHub"));
    EXPECT_TRUE(editor.PortConfigString().endsWith(QLatin1String("ConnectToHubAsMaster=1")));
}

TEST_F(PortConfigEditorTest, OkReplacesTheStringAndCancelKeepsIt)
{
    // One settings object serves both dialogs, which is how the host typed in the first reaches
    // the second.
    TDemoSettings settings;
    QString config = QStringLiteral("PortName=COM1");
    {
        TModalAnswerer answers;
        // The answer is queued before EditPortConfigString, because that call returns only after
        // the dialog has closed.
        answers.Then([](QDialog& dialog) {
            // The cast is unchecked; it holds because the dialog EditPortConfigString opens is
            // this editor.
            auto& editor = static_cast<TPortConfigStringEditor&>(dialog);
            editor.ConnectionType->setCurrentIndex(1);
            editor.TCPIPHost->setText(QStringLiteral("printer.local"));
            return int(UI::Modal::mrCancel);
        });
        EXPECT_FALSE(EditPortConfigString(config, settings));
        EXPECT_EQ(answers.Titles, QStringList({ QStringLiteral("Port config string editor") }));
    }
    EXPECT_EQ(config, QStringLiteral("PortName=COM1"));
    {
        TModalAnswerer answers;
        answers.Then([](QDialog& dialog) {
            auto& editor = static_cast<TPortConfigStringEditor&>(dialog);
            // Only the type is changed this time, so the host in the result can come from the
            // stored fields alone.
            editor.ConnectionType->setCurrentIndex(1);
            return int(UI::Modal::mrOk);
        });
        EXPECT_TRUE(EditPortConfigString(config, settings));
    }
    // The host typed before the cancel was stored and came back.
    EXPECT_EQ(
        config, QStringLiteral("PortName=TCP/IP;Host=printer.local;Port=5002;ConnectionTimeout=20000;Timeout=10000"));
}

// The dialog's fields live in the program's per-user settings file beside
// the window's section, which a write keeps.
TEST_F(PortConfigEditorTest, StoresItsFieldsInTheProgramsSettingsFile)
{
    TDemoSettings settings;
    settings.WriteString(
        QStringLiteral("ZelkFiscalPrinterLibTest"), QStringLiteral("PortConfigString.Text"), QStringLiteral("kept"));
    QString config = QStringLiteral("PortName=ZelkCommHub;HubLinkName=Link;ConnectToHubAsMaster=0");
    TModalAnswerer answers;
    answers.Then([](QDialog&) { return int(UI::Modal::mrOk); });
    ASSERT_TRUE(EditPortConfigString(config, settings));

    // The file is read directly, not through TDemoSettings, so the test sees what was really
    // written.
    const TIniFile ini(SettingsFile(), TIniEncoding::Utf8Bom);
    const QString section = QStringLiteral("PortConfigStringEditor");
    EXPECT_EQ(ini.ReadString(section, QStringLiteral("ZelkCommHubLinkName.Text"), QString()), QStringLiteral("Link"));
    // ConnectToHubAsMaster=0 clears the box, and a check box is stored as the word False, not as
    // 0.
    EXPECT_EQ(ini.ReadString(section, QStringLiteral("ZelkCommHubConnectToHubAsMaster.Checked"), QString()),
        QStringLiteral("False"));
    // The string says nothing of a serial port, yet that page's fields are stored too, a combo box
    // by item index and not by text.
    EXPECT_EQ(ini.ReadString(section, QStringLiteral("SerialPortDataBits.ItemIndex"), QString()), QStringLiteral("4"));
    EXPECT_TRUE(ini.ValueExists(section, QStringLiteral("Left")));
    EXPECT_EQ(
        ini.ReadString(QStringLiteral("ZelkFiscalPrinterLibTest"), QStringLiteral("PortConfigString.Text"), QString()),
        QStringLiteral("kept"));
}

// The string the dialog is opened on wins over the stored fields of its own
// type; the stored fields fill the other types.
TEST_F(PortConfigEditorTest, TheGivenStringWinsOverStoredFields)
{
    TDemoSettings settings;
    const QString section = QStringLiteral("PortConfigStringEditor");
    // The fields are stored before the editor is built, since its constructor is what loads them.
    settings.WriteString(section, QStringLiteral("TCPIPHost.Text"), QStringLiteral("stored-host"));
    settings.WriteString(section, QStringLiteral("SerialPortSpeed.ItemIndex"), QStringLiteral("9"));
    settings.WriteString(section, QStringLiteral("SerialPortUseReadBuffer.Checked"), QStringLiteral("n"));

    TPortConfigStringEditor editor(settings);
    EXPECT_EQ(editor.TCPIPHost->text(), QStringLiteral("stored-host"));
    EXPECT_FALSE(editor.SerialPortUseReadBuffer->isChecked());
    editor.SetPortConfigString(QStringLiteral("PortName=COM1;Speed=300"));
    EXPECT_EQ(editor.SerialPortSpeed->currentText(), QStringLiteral("300"));
    // The string does not name UseReadBuffer, so the box goes back to its default, checked, and
    // does not keep the stored n.
    EXPECT_TRUE(editor.SerialPortUseReadBuffer->isChecked());
    EXPECT_EQ(editor.TCPIPHost->text(), QStringLiteral("stored-host"));
}
