/*
 * Lets the user fill in a printer's producer data and sends it to the device as a series of
 * commands. The chosen protocol variant steers the form: ProtocolVersionChange enables the fields
 * that belong to it, and has to run again whenever the variant is set from code. ButtonSendClick
 * copies the controls into one TProducerDataParams, stops if the online variant lacks a repository
 * host, and otherwise has the commands built and executed in order. Ticks in the options list are
 * saved and loaded here, next to what the base class does for the view's state.
 */
#include "Operations.Views.ProducerData.h"

#include "App.ExceptionGuard.h"
#include "Common.Dialogs.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Operations.Views.State.h"
#include "Protocol.Commands.ProducerData.h"
#include "Translation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using App::ExceptionGuard::Slot;

namespace Operations::Views::ProducerData {

// Holds the scheme and port with the host left out, so the user only has to insert the host
// between them.
const char* const RepositoryAddressTemplate = "https://:5062";

} // namespace Operations::Views::ProducerData

namespace {

// These values are the row positions of the ProtocolVersion combo and also travel as ProtocolIdx,
// so the combo's texts and this list must keep the same order.
enum
{
    VariantPolish = 0,
    VariantOptions = 1,
    VariantOnline = 2,
    VariantMacedonian = 3,
};

// The row number replaces %1, so the third option is stored under "Opcja2". Reordering the options
// would hand saved ticks to different ones.
const QString OptionKey = QStringLiteral("Opcja%1");

} // namespace

TProducerDataView::TProducerDataView(QWidget* owner)
    : TDedicatedViewBase(owner, QStringLiteral(TRANSLATABLE("Numer unikatowy i protokół komunikacyjny")))
    , ProtocolVersionLabel(
          AddLabel(QStringLiteral("ProtocolVersionLabel"), QStringLiteral(TRANSLATABLE("Wersja protokołu"))))
    , ProtocolVersion(AddCombo(QStringLiteral("ProtocolVersion"),
          { QStringLiteral(TRANSLATABLE("Polski")), QStringLiteral(TRANSLATABLE("Polski z opcjami producenta")),
              QStringLiteral(TRANSLATABLE("Polski - online")), QStringLiteral(TRANSLATABLE("Macedonski")) },
          VariantOptions))
    , SetUniqueNumber(
          AddCheck(QStringLiteral("SetUniqueNumber"), QStringLiteral(TRANSLATABLE("Programowanie numeru unikatowego"))))
    , UniqueNumberLabel(AddLabel(QStringLiteral("UniqueNumberLabel"), QStringLiteral(TRANSLATABLE("Numer unikatowy"))))
    , UniqueNumber(AddEdit(QStringLiteral("UniqueNumber"), QStringLiteral("ABC1234567890")))
    , FactoryNumberLabel(
          AddLabel(QStringLiteral("FactoryNumberLabel"), QStringLiteral(TRANSLATABLE("Numer fabryczny"))))
    , FactoryNumber(AddEdit(QStringLiteral("FactoryNumber"), QStringLiteral("ABC12345678")))
    , DeviceNumberLabel(AddLabel(QStringLiteral("DeviceNumberLabel"), QStringLiteral(TRANSLATABLE("Numer urządzenia"))))
    , DeviceNumber(AddEdit(QStringLiteral("DeviceNumber"), QStringLiteral("0")))
    , MACAddressLabel(AddLabel(QStringLiteral("MACAddressLabel"), QStringLiteral(TRANSLATABLE("Adres MAC"))))
    , MACAddress(AddEdit(QStringLiteral("MACAddress"), QStringLiteral("0")))
    , PharmacyVersion(AddCheck(QStringLiteral("PharmacyVersion"), QStringLiteral(TRANSLATABLE("Wersja apteczna"))))
    , ProducerOptionsLabel(
          AddLabel(QStringLiteral("ProducerOptionsLabel"), QStringLiteral(TRANSLATABLE("Opcje producenta"))))
    , ProducerOptions(new QListWidget(this))
    , SetCommunicationProtocol(AddCheck(QStringLiteral("SetCommunicationProtocol"),
          QStringLiteral(TRANSLATABLE("Programowanie wersji protokołu komunikacyjnego"))))
    , CommunicationProtocol(AddCombo(
          QStringLiteral("CommunicationProtocol"), { QStringLiteral("ORVANTA"), QStringLiteral("HUGIN SVEDA") }, -1))
    , SetDeviceType(
          AddCheck(QStringLiteral("SetDeviceType"), QStringLiteral(TRANSLATABLE("Programowanie typu urządzenia"))))
    , DeviceType(AddCombo(QStringLiteral("DeviceType"),
          { QStringLiteral("MARNI E/ MARNI KORVEL E"), QStringLiteral("MARNI TANDO E") }, -1))
    , SetRepositoryServerAddress(AddCheck(QStringLiteral("SetRepositoryServerAddress"),
          QStringLiteral(TRANSLATABLE("Programowanie adresu serwera repozytorium (CPD API)"))))
    , RepositoryServerAddress(AddEdit(QStringLiteral("RepositoryServerAddress"),
          QString::fromLatin1(Operations::Views::ProducerData::RepositoryAddressTemplate)))
    , ButtonSend(AddButton(
          QStringLiteral("ButtonSend"), QStringLiteral(TRANSLATABLE("Wyślij")), QStringLiteral("fiscalprinterwrite")))
{
    resize(DesignWidth, 420);
    ProducerOptions->setObjectName(QStringLiteral("ProducerOptions"));
    // The order matters: a row's position is both its index in params.Options and the number in
    // its storage key.
    for (const char* option : { TRANSLATABLE("Obsługa funkcji aptecznych"), TRANSLATABLE("Obsługa funkcji biletowych"),
             TRANSLATABLE("1830 raportów dobowych"), TRANSLATABLE("Mechanizm drukujący 80mm") }) {
        auto* item = new QListWidgetItem(Translate(QString::fromUtf8(option)), ProducerOptions);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        // A list item shows its tick box only once it has a check state, so even the unticked
        // state must be set explicitly.
        item->setCheckState(Qt::Unchecked);
    }
    SetUniqueNumber->setChecked(true);
    // QComboBox::activated reports choices made by the user, not index changes made in code;
    // QCheckBox::toggled below reports both.
    connect(ProtocolVersion, &QComboBox::activated, this, Slot([this] { ProtocolVersionChange(); }));
    connect(SetRepositoryServerAddress, &QCheckBox::toggled, this, Slot([this] { SetRepositoryServerAddressClick(); }));
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
    // Runs last because it touches controls from the whole form, and it gives them their first
    // enabled states.
    ProtocolVersionChange();
}

void TProducerDataView::ProtocolVersionChange()
{
    const int variant = ProtocolVersion->currentIndex();
    // Outside the Polish variant these three boxes are disabled, so their ticks are forced to
    // fixed values the user cannot alter. Going back to Polish does not restore the earlier ticks:
    // the unique number stays ticked and the other two stay clear.
    if (variant != VariantPolish) {
        SetUniqueNumber->setChecked(true);
        SetCommunicationProtocol->setChecked(false);
        SetDeviceType->setChecked(false);
    }
    const bool polish = variant == VariantPolish;
    const bool online = variant == VariantOnline;
    // The element type is spelled out because the controls have different pointer types, from
    // which a plain braced list could not deduce one.
    for (QWidget* control : std::initializer_list<QWidget*> { SetUniqueNumber, PharmacyVersion,
             SetCommunicationProtocol, CommunicationProtocol, SetDeviceType, DeviceType })
        control->setEnabled(polish);
    for (QWidget* control : std::initializer_list<QWidget*> {
             FactoryNumberLabel, FactoryNumber, MACAddressLabel, MACAddress, SetRepositoryServerAddress })
        control->setEnabled(online);
    DeviceNumberLabel->setEnabled(variant == VariantMacedonian);
    DeviceNumber->setEnabled(variant == VariantMacedonian);
    ProducerOptionsLabel->setEnabled(variant == VariantOptions || online);
    ProducerOptions->setEnabled(variant == VariantOptions || online);
    // Must follow the loop that enables the online controls, since it reads the new enabled state
    // of the address check box.
    SetRepositoryServerAddressClick();
}

void TProducerDataView::SetRepositoryServerAddressClick()
{
    // The tick survives a change of variant, so it is not enough on its own: after leaving the
    // online variant with the box ticked, the address field still has to close.
    RepositoryServerAddress->setEnabled(
        IsEnabledFlag(SetRepositoryServerAddress) && SetRepositoryServerAddress->isChecked());
}

// A variant restored from code emits no activated signal, so the dependent controls are brought
// into line here. This also clears restored protocol and device type ticks unless the variant is
// Polish.
void TProducerDataView::AfterLoadState()
{
    ProtocolVersionChange();
}

void TProducerDataView::SaveState()
{
    TDedicatedViewBase::SaveState();
    for (int i = 0; i < ProducerOptions->count(); ++i)
        StateStore().WriteBool(StateSection(), OptionKey.arg(i), ProducerOptions->item(i)->checkState() == Qt::Checked);
}

void TProducerDataView::LoadState()
{
    TDedicatedViewBase::LoadState();
    for (int i = 0; i < ProducerOptions->count(); ++i) {
        QListWidgetItem* item = ProducerOptions->item(i);
        // The current tick is passed as the fallback value for the read.
        const bool ticked = StateStore().ReadBool(StateSection(), OptionKey.arg(i), item->checkState() == Qt::Checked);
        item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    }
}

void TProducerDataView::ButtonSendClick()
{
    TProducerDataParams params;
    params.ProtocolIdx = ProtocolVersion->currentIndex();
    params.SetUniqueNumber = SetUniqueNumber->isChecked();
    params.UniqueNumber = UniqueNumber->text();
    params.PharmacyVersion = PharmacyVersion->isChecked();
    params.SetCommunicationProtocol = SetCommunicationProtocol->isChecked();
    // The index is -1 while nothing is chosen in the combo; the same holds for the device type.
    params.CommunicationProtocolIdx = CommunicationProtocol->currentIndex();
    params.SetDeviceType = SetDeviceType->isChecked();
    params.DeviceTypeIdx = DeviceType->currentIndex();
    // Row i fills Options[i], so a tick on the second row sets Options[1]. The double bound keeps
    // the loop within four options and within the rows that exist.
    for (int i = 0; i < 4 && i < ProducerOptions->count(); ++i)
        params.Options[std::size_t(i)] = ProducerOptions->item(i)->checkState() == Qt::Checked;
    params.FactoryNumber = FactoryNumber->text();
    params.MACAddress = MACAddress->text();
    params.SetRepositoryServerAddress = SetRepositoryServerAddress->isChecked();
    params.RepositoryServerAddress = RepositoryServerAddress->text();
    params.DeviceNumber = DeviceNumber->text();
    // The field starts without a host: no server is made up for the user.
    if (params.ProtocolIdx == VariantOnline && params.SetRepositoryServerAddress
        && !Protocol::Commands::ProducerData::HasRepositoryHost(params.RepositoryServerAddress)) {
        TDialog::ShowError(QStringLiteral(TRANSLATABLE("Podaj adres serwera repozytorium.")));
        RepositoryServerAddress->setFocus();
        return;
    }
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [&] {
        TDeviceSession& session = Device();
        // The list of commands is complete before the first one is executed. An exception from
        // ExecuteChecked would end the loop, leaving the remaining commands unsent and the earlier
        // ones in effect.
        for (const QByteArray& command :
            Protocol::Commands::ProducerData::BuildProducerDataCommands(params, session.OutputCodePage()))
            session.ExecuteChecked(command);
    });
}

void TProducerDataView::ArrangeControls()
{
    LayOutButtons({ ButtonSend });
    LayOutRow(24, { ProtocolVersion }, { ProtocolVersionLabel });
    SetUniqueNumber->move(Margin, 66);
    LayOutRow(86, { UniqueNumber, FactoryNumber }, { UniqueNumberLabel, FactoryNumberLabel });
    LayOutRow(128, { DeviceNumber, MACAddress }, { DeviceNumberLabel, MACAddressLabel });
    PharmacyVersion->move(Margin, 170);
    LayOutRow(190, { ProducerOptions }, { ProducerOptionsLabel });
    // Only the height changes; the width is the one LayOutRow has just set, so this has to come
    // after it.
    ProducerOptions->resize(ProducerOptions->width(), 76);
    // The two check boxes share a row, each inset by Margin within its half: at width 600 the left
    // one ends at 300 - Margin and the right one starts at 300 + Margin. qMax keeps the width from
    // going negative in a very narrow view.
    SetCommunicationProtocol->setGeometry(Margin, 286, qMax(0, width() / 2 - 2 * Margin), 17);
    SetDeviceType->setGeometry(width() / 2 + Margin, 286, qMax(0, width() / 2 - 2 * Margin), 17);
    CommunicationProtocol->move(Margin, 305);
    DeviceType->move(width() / 2, 305);
    SpreadControls({ CommunicationProtocol, DeviceType }, {}, Margin);
    SetRepositoryServerAddress->setGeometry(Margin, 336, qMax(0, width() - 2 * Margin), 17);
    RepositoryServerAddress->setGeometry(Margin, 355, qMax(0, width() - 2 * Margin), RepositoryServerAddress->height());
}
