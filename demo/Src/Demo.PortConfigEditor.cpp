/*
 * Lets the user edit a port config string through a dialog with one page of controls per
 * connection type. A TPortConfigFields value is the link between the two forms:
 * SetPortConfigString parses a string into it and fills the controls from it, and PortConfigString
 * collects it from the controls and builds the string. The dialog also keeps its position and most
 * of its entries in the demo settings. EditPortConfigString sets the order: construction fills in
 * defaults and then the stored settings, the caller's string is applied over them, the dialog
 * runs, and the entries are saved.
 */
#include "Demo.PortConfigEditor.h"

#include "Common.IniFile.h"
#include "Demo.Settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Control::PortConfigString;

namespace {

// Shared by RestoreSettings and SaveSettings, so both address the same section; with another name,
// entries already stored would no longer be found.
const QString EditorSection = QLatin1String(TPortConfigStringEditor::SettingsSection);

// The parent owns the list, so the members that keep these pointers never delete them. Adding
// items to an empty combo box selects the first one, so a list starts at index 0 unless items is
// empty.
QComboBox* MakeList(QWidget* parent, const QString& name, const QStringList& items, bool editable)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    list->setEditable(editable);
    list->addItems(items);
    return list;
}

QLineEdit* MakeEdit(QWidget* parent, const QString& name, const QString& text = QString())
{
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(name);
    return edit;
}

QCheckBox* MakeCheck(QWidget* parent, const QString& name, const QString& caption)
{
    auto* check = new QCheckBox(caption, parent);
    check->setObjectName(name);
    return check;
}

// Pages are numbered in the order they are added, starting at 0, and ConnectionTypeChange relies
// on that number.
QWidget* MakeEditorPage(QStackedWidget* pages, const QString& name)
{
    auto* page = new QWidget(pages);
    page->setObjectName(name);
    pages->addWidget(page);
    return page;
}

} // namespace

// The function that SetPortConfigString hands to Parse for listing serial ports. It is static and
// assignable, so a replacement affects every editor in the program and must be set before the
// string is parsed.
TSerialPortLister TPortConfigStringEditor::SerialPortLister = SystemSerialPorts;

// Builds the controls first, then loads values into them, because SetFields and RestoreSettings
// dereference the control members. The settings are held by reference and must outlive the editor.
// The owner is also kept in FOwner for centring the window.
TPortConfigStringEditor::TPortConfigStringEditor(TDemoSettings& settings, QWidget* owner)
    : TModalForm(owner)
    , FSettings(settings)
    , FOwner(owner)
{
    setObjectName(QStringLiteral("PortConfigStringEditor"));
    setWindowTitle(QStringLiteral("Port config string editor"));

    auto* top = new QWidget(this);
    auto* topLayout = new QHBoxLayout(top);
    topLayout->addWidget(new QLabel(QStringLiteral("Connection"), top));
    ConnectionType = MakeList(top, QStringLiteral("ConnectionType"), ConnectionTypes(), false);
    topLayout->addWidget(ConnectionType, 1);

    // The page order below must match the order of ConnectionTypes(), since the list's index is
    // used directly as the page index: 0 shows RS232, 1 TCPIP and 2 ZelkCommHub. A new connection
    // type needs its page at the same position.
    Connections = new QStackedWidget(this);
    Connections->setObjectName(QStringLiteral("Connections"));

    QWidget* serial = MakeEditorPage(Connections, QStringLiteral("RS232"));
    auto* serialLayout = new QFormLayout(serial);
    SerialPortName = MakeList(serial, QStringLiteral("SerialPortName"), DesignSerialPorts(), true);
    SerialPortDataBits = MakeList(serial, QStringLiteral("SerialPortDataBits"), DataBitsItems(), false);
    SerialPortSpeed = MakeList(serial, QStringLiteral("SerialPortSpeed"), SpeedItems(), true);
    SerialPortSpeed->setMaxVisibleItems(16);
    SerialPortParity = MakeList(serial, QStringLiteral("SerialPortParity"), ParityItems(), false);
    SerialPortStopBits = MakeList(serial, QStringLiteral("SerialPortStopBits"), StopBitsItems(), false);
    SerialPortFlowControl = MakeList(serial, QStringLiteral("SerialPortFlowControl"), FlowControlItems(), false);
    SerialPortReadTimeout = MakeEdit(serial, QStringLiteral("SerialPortReadTimeout"), QStringLiteral("40000"));
    SerialPortWriteTimeout = MakeEdit(serial, QStringLiteral("SerialPortWriteTimeout"), QStringLiteral("500"));
    SerialPortUseReadBuffer
        = MakeCheck(serial, QStringLiteral("SerialPortUseReadBuffer"), QStringLiteral("Use internal read buffer"));
    serialLayout->addRow(QStringLiteral("Port name"), SerialPortName);
    serialLayout->addRow(QStringLiteral("Data bits"), SerialPortDataBits);
    serialLayout->addRow(QStringLiteral("Speed"), SerialPortSpeed);
    serialLayout->addRow(QStringLiteral("Parity"), SerialPortParity);
    serialLayout->addRow(QStringLiteral("Stop bits"), SerialPortStopBits);
    serialLayout->addRow(QStringLiteral("Flow control"), SerialPortFlowControl);
    serialLayout->addRow(QStringLiteral("Read timeout"), SerialPortReadTimeout);
    serialLayout->addRow(QStringLiteral("Write timeout"), SerialPortWriteTimeout);
    serialLayout->addRow(SerialPortUseReadBuffer);

    QWidget* network = MakeEditorPage(Connections, QStringLiteral("TCPIP"));
    auto* networkLayout = new QFormLayout(network);
    TCPIPHost = MakeEdit(network, QStringLiteral("TCPIPHost"));
    TCPIPPort = MakeEdit(network, QStringLiteral("TCPIPPort"));
    TCPIPConnectionTimeout = MakeEdit(network, QStringLiteral("TCPIPConnectionTimeout"));
    TCPIPTimeout = MakeEdit(network, QStringLiteral("TCPIPTimeout"));
    networkLayout->addRow(QStringLiteral("Host "), TCPIPHost);
    networkLayout->addRow(QStringLiteral("Port "), TCPIPPort);
    networkLayout->addRow(QStringLiteral("Connection timeout"), TCPIPConnectionTimeout);
    networkLayout->addRow(QStringLiteral("Timeout "), TCPIPTimeout);

    QWidget* hub = MakeEditorPage(Connections, QStringLiteral("ZelkCommHub"));
    auto* hubLayout = new QFormLayout(hub);
    ZelkCommHubChannelID = MakeEdit(hub, QStringLiteral("ZelkCommHubChannelID"));
    ZelkCommHubChannelName = MakeEdit(hub, QStringLiteral("ZelkCommHubChannelName"));
    ZelkCommHubLinkName = MakeEdit(hub, QStringLiteral("ZelkCommHubLinkName"));
    ZelkCommHubTimeOut = MakeEdit(hub, QStringLiteral("ZelkCommHubTimeOut"));
    ZelkCommHubConnectToHubAsMaster
        = MakeCheck(hub, QStringLiteral("ZelkCommHubConnectToHubAsMaster"), QStringLiteral("Connect to hub as master"));
    hubLayout->addRow(QStringLiteral("Channel ID"), ZelkCommHubChannelID);
    hubLayout->addRow(QStringLiteral("Channel name"), ZelkCommHubChannelName);
    hubLayout->addRow(QStringLiteral("Link name"), ZelkCommHubLinkName);
    hubLayout->addRow(QStringLiteral("Timeout "), ZelkCommHubTimeOut);
    hubLayout->addRow(ZelkCommHubConnectToHubAsMaster);

    auto* bottom = new QWidget(this);
    auto* bottomLayout = new QHBoxLayout(bottom);
    auto* ok = new QPushButton(QStringLiteral("OK"), bottom);
    ok->setObjectName(QStringLiteral("OKButton"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), bottom);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    bottomLayout->addStretch(1);
    bottomLayout->addWidget(ok);
    bottomLayout->addWidget(cancel);
    SetButtonResult(ok, UI::Modal::mrOk, true, false);
    SetButtonResult(cancel, UI::Modal::mrCancel, false, true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(top);
    layout->addWidget(Connections, 1);
    layout->addWidget(bottom);

    // The defaults of TPortConfigFields replace the texts and selections given while the controls
    // were created, so that structure decides what a new editor starts with. The signal is not
    // connected yet, but SetFields updates the visible page itself.
    SetFields(TPortConfigFields());
    connect(ConnectionType, &QComboBox::currentIndexChanged, this, [this] { ConnectionTypeChange(); });
    setFixedSize(UI::Modal::Scaled(*this, 254), UI::Modal::Scaled(*this, 336));
    // Must come last: it restores stored values into controls that have to exist already, over the
    // defaults just loaded.
    FormCreate();
}

// Centres first and restores second, so a stored position overrides the centred one and a window
// without a stored position stays over its owner.
void TPortConfigStringEditor::FormCreate()
{
    UI::Modal::CenterOverOwner(*this, FOwner);
    RestoreSettings();
}

QString TPortConfigStringEditor::PortConfigString() const
{
    return Build(Fields());
}

// Parse receives the current contents of the controls rather than an empty structure, so any field
// it leaves alone keeps the value shown before, such as one restored from the settings.
void TPortConfigStringEditor::SetPortConfigString(const QString& value)
{
    TPortConfigFields fields = Fields();
    Parse(value, fields, SerialPortLister);
    SetFields(fields);
}

// Takes a snapshot of the controls without checking it: timeouts and ports stay text as typed, and
// a list with nothing selected gives the index -1.
TPortConfigFields TPortConfigStringEditor::Fields() const
{
    TPortConfigFields fields;
    fields.ConnectionType = ConnectionType->currentIndex();
    // Emptied so that the names end up being exactly the items of the box, whatever a new
    // TPortConfigFields starts with.
    fields.SerialPortNames.clear();
    for (int index = 0; index < SerialPortName->count(); ++index)
        fields.SerialPortNames << SerialPortName->itemText(index);
    // The box is editable, so this is the text in its edit line, which may be a name that is not
    // among the items. The same holds for the speed.
    fields.SerialPortName = SerialPortName->currentText();
    fields.DataBits = SerialPortDataBits->currentIndex();
    fields.Speed = SerialPortSpeed->currentText();
    fields.Parity = SerialPortParity->currentIndex();
    fields.StopBits = SerialPortStopBits->currentIndex();
    fields.FlowControl = SerialPortFlowControl->currentIndex();
    fields.ReadTimeout = SerialPortReadTimeout->text();
    fields.WriteTimeout = SerialPortWriteTimeout->text();
    fields.UseReadBuffer = SerialPortUseReadBuffer->isChecked();
    fields.Host = TCPIPHost->text();
    fields.Port = TCPIPPort->text();
    fields.ConnectionTimeout = TCPIPConnectionTimeout->text();
    fields.TCPIPTimeout = TCPIPTimeout->text();
    fields.HubChannelID = ZelkCommHubChannelID->text();
    fields.HubChannelName = ZelkCommHubChannelName->text();
    fields.HubLinkName = ZelkCommHubLinkName->text();
    fields.HubTimeout = ZelkCommHubTimeOut->text();
    fields.ConnectToHubAsMaster = ZelkCommHubConnectToHubAsMaster->isChecked();
    return fields;
}

// The reverse of Fields. It sets every control, so a caller that wants to change a few values
// starts from Fields(), as SetPortConfigString does.
void TPortConfigStringEditor::SetFields(const TPortConfigFields& fields)
{
    ConnectionType->setCurrentIndex(fields.ConnectionType);
    SerialPortName->clear();
    SerialPortName->addItems(fields.SerialPortNames);
    // The text has to be set after the index, because selecting an item rewrites the edit line.
    // With the items COM1 and COM2 and the name COM7, indexOf gives -1, which clears the line, and
    // setEditText then puts COM7 there.
    SerialPortName->setCurrentIndex(int(fields.SerialPortNames.indexOf(fields.SerialPortName)));
    SerialPortName->setEditText(fields.SerialPortName);
    SerialPortDataBits->setCurrentIndex(fields.DataBits);
    // Same order as for the port name: a speed that is not in the list gives -1 and is then shown
    // as free text.
    SerialPortSpeed->setCurrentIndex(int(SpeedItems().indexOf(fields.Speed)));
    SerialPortSpeed->setEditText(fields.Speed);
    SerialPortParity->setCurrentIndex(fields.Parity);
    SerialPortStopBits->setCurrentIndex(fields.StopBits);
    SerialPortFlowControl->setCurrentIndex(fields.FlowControl);
    SerialPortReadTimeout->setText(fields.ReadTimeout);
    SerialPortWriteTimeout->setText(fields.WriteTimeout);
    SerialPortUseReadBuffer->setChecked(fields.UseReadBuffer);
    TCPIPHost->setText(fields.Host);
    TCPIPPort->setText(fields.Port);
    TCPIPConnectionTimeout->setText(fields.ConnectionTimeout);
    TCPIPTimeout->setText(fields.TCPIPTimeout);
    ZelkCommHubChannelID->setText(fields.HubChannelID);
    ZelkCommHubChannelName->setText(fields.HubChannelName);
    ZelkCommHubLinkName->setText(fields.HubLinkName);
    ZelkCommHubTimeOut->setText(fields.HubTimeout);
    ZelkCommHubConnectToHubAsMaster->setChecked(fields.ConnectToHubAsMaster);
    // Called directly because the list signals just a change of index; setting the same index
    // again, or setting one before the signal is connected, would not reach the page.
    ConnectionTypeChange();
}

// With nothing selected the index is -1, which is raised to 0 so that the first page is shown.
void TPortConfigStringEditor::ConnectionTypeChange()
{
    Connections->setCurrentIndex(std::max(ConnectionType->currentIndex(), 0));
}

namespace {

// The stored fields: the form storage's keys, component and property.
struct TStoredText
{
    const char* Key;
    // A pointer to member, not to a control, so one constant table serves any editor instance; it
    // is resolved with this->*entry.Edit.
    QLineEdit* TPortConfigStringEditor::*Edit;
};
struct TStoredIndex
{
    const char* Key;
    QComboBox* TPortConfigStringEditor::*List;
};
struct TStoredCheck
{
    const char* Key;
    QCheckBox* TPortConfigStringEditor::*Check;
};

// RestoreSettings and SaveSettings both loop over these tables, so a new entry is read and written
// without further code. The keys are the stored names: renaming one loses the value saved under
// the old name.
const TStoredText StoredTexts[] = {
    { "ZelkCommHubChannelID.Text", &TPortConfigStringEditor::ZelkCommHubChannelID },
    { "ZelkCommHubChannelName.Text", &TPortConfigStringEditor::ZelkCommHubChannelName },
    { "ZelkCommHubLinkName.Text", &TPortConfigStringEditor::ZelkCommHubLinkName },
    { "ZelkCommHubTimeOut.Text", &TPortConfigStringEditor::ZelkCommHubTimeOut },
    { "TCPIPConnectionTimeout.Text", &TPortConfigStringEditor::TCPIPConnectionTimeout },
    { "TCPIPHost.Text", &TPortConfigStringEditor::TCPIPHost },
    { "TCPIPPort.Text", &TPortConfigStringEditor::TCPIPPort },
    { "TCPIPTimeout.Text", &TPortConfigStringEditor::TCPIPTimeout },
    { "SerialPortReadTimeout.Text", &TPortConfigStringEditor::SerialPortReadTimeout },
    { "SerialPortWriteTimeout.Text", &TPortConfigStringEditor::SerialPortWriteTimeout },
};
// Lists are stored by position, not by text, so reordering a list's items changes what a stored
// number means. ConnectionType has no entry here; the page shown comes from the defaults and then
// from the parsed string.
const TStoredIndex StoredIndexes[] = {
    { "SerialPortDataBits.ItemIndex", &TPortConfigStringEditor::SerialPortDataBits },
    { "SerialPortFlowControl.ItemIndex", &TPortConfigStringEditor::SerialPortFlowControl },
    { "SerialPortName.ItemIndex", &TPortConfigStringEditor::SerialPortName },
    { "SerialPortParity.ItemIndex", &TPortConfigStringEditor::SerialPortParity },
    { "SerialPortSpeed.ItemIndex", &TPortConfigStringEditor::SerialPortSpeed },
    { "SerialPortStopBits.ItemIndex", &TPortConfigStringEditor::SerialPortStopBits },
};
const TStoredCheck StoredChecks[] = {
    { "ZelkCommHubConnectToHubAsMaster.Checked", &TPortConfigStringEditor::ZelkCommHubConnectToHubAsMaster },
    { "SerialPortUseReadBuffer.Checked", &TPortConfigStringEditor::SerialPortUseReadBuffer },
};

} // namespace

// Applies stored values over what the controls hold now. Missing texts, and missing or unusable
// list positions, leave their control unchanged, so a first start keeps the defaults.
void TPortConfigStringEditor::RestoreSettings()
{
    const TIniFile ini = FSettings.Read();
    const auto stored = [&ini](const char* key) { return ini.ValueExists(EditorSection, QLatin1String(key)); };
    const auto text = [&ini](const char* key) { return ini.ReadString(EditorSection, QLatin1String(key), QString()); };
    // Both coordinates must be present; with just one of them the window stays where it was
    // centred.
    if (stored("Left") && stored("Top"))
        move(ini.ReadInteger(EditorSection, QStringLiteral("Left"), x()),
            ini.ReadInteger(EditorSection, QStringLiteral("Top"), y()));
    // Tests for the key rather than for a non-empty text, so a field saved as empty is restored as
    // empty instead of keeping its default.
    for (const TStoredText& entry : StoredTexts)
        if (stored(entry.Key))
            (this->*entry.Edit)->setText(text(entry.Key));
    for (const TStoredIndex& entry : StoredIndexes) {
        QComboBox* list = this->*entry.List;
        bool ok = false;
        const int index = text(entry.Key).toInt(&ok);
        // A missing key reads as empty text, which fails the conversion. The value -1 is accepted
        // because SaveSettings writes it for a list without a selection. In a list of four items,
        // -1 to 3 are applied, while 4 is ignored.
        if (ok && index >= -1 && index < list->count())
            list->setCurrentIndex(index);
    }
    for (const TStoredCheck& entry : StoredChecks) {
        QCheckBox* check = this->*entry.Check;
        // A missing key arrives in BoolValue as empty text, together with the current state of the
        // box.
        check->setChecked(TDemoSettings::BoolValue(text(entry.Key), check->isChecked()));
    }
}

// Writes the position and all table entries in one Update call, under the keys that
// RestoreSettings reads.
void TPortConfigStringEditor::SaveSettings()
{
    FSettings.Update([this](TIniFile& ini) {
        ini.WriteInteger(EditorSection, QStringLiteral("Left"), x());
        ini.WriteInteger(EditorSection, QStringLiteral("Top"), y());
        for (const TStoredText& entry : StoredTexts)
            ini.WriteString(EditorSection, QLatin1String(entry.Key), (this->*entry.Edit)->text());
        for (const TStoredIndex& entry : StoredIndexes)
            ini.WriteInteger(EditorSection, QLatin1String(entry.Key), (this->*entry.List)->currentIndex());
        for (const TStoredCheck& entry : StoredChecks)
            ini.WriteString(
                EditorSection, QLatin1String(entry.Key), TDemoSettings::BoolText((this->*entry.Check)->isChecked()));
    });
}

// Returns true when the dialog was closed with OK; otherwise portConfigString is left untouched.
bool EditPortConfigString(QString& portConfigString, TDemoSettings& settings, QWidget* owner)
{
    TPortConfigStringEditor editor(settings, owner);
    // Has to follow construction, which loads the stored settings, so that the values in the
    // caller's string win over remembered ones.
    editor.SetPortConfigString(portConfigString);
    const bool confirmed = UI::Modal::Execute(editor) == UI::Modal::mrOk;
    // Runs after Cancel too, so the window position and the entries are remembered even when the
    // string is not taken over.
    editor.SaveSettings();
    if (confirmed)
        portConfigString = editor.PortConfigString();
    return confirmed;
}
