/*
 * Sends the e-receipt settings to the printer and reads them back, with one form serving five
 * kinds of settings. The kind chosen in SettingsType steers everything: which controls are
 * enabled, which query a read sends, how its answer is parsed and how much of the record is shown.
 * A TEReceiptSettings record carries the values between the form and the protocol functions, so
 * the device code does not touch the controls. Since the key travels with most kinds, a secret
 * scope is opened on the session before the exchange. The kinds are combo indexes, so the order of
 * the items must match the constants and the bare numbers used here.
 */
#include "Operations.Views.EReceiptSettings.h"

#include "App.ExceptionGuard.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Operations.Views.EDocumentTypes.h"
#include "Protocol.Commands.EDocuments.h"
#include "Protocol.Encoding.h"
#include "Protocol.SecretAnswer.h"
#include "Translation.h"
#include "UI.Language.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>
#include <initializer_list>

namespace EDocuments = Protocol::Commands::EDocuments;
namespace CheckLists = Operations::Views::EDocumentTypes;
using App::ExceptionGuard::Slot;
using Protocol::Encoding::DecodeFromPrinter;

namespace {

// A combo without a selection gives -1, which is in none of the lists used here, so the controls
// tested this way are then disabled.
bool KindAmong(int kind, std::initializer_list<int> kinds)
{
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

// Used both to fill the combo and to rename its items after a language change. Numbers start at 1
// while indexes start at 0, so index 2 is server 3; GetSettings and SetSettings convert between
// the two.
QStringList AdditionalServerItems()
{
    QStringList items;
    for (int server = 1; server <= TEReceiptSettingsView::AdditionalServerCount; ++server)
        items << Translate(QStringLiteral("Serwer dodatkowy ")) + QString::number(server);
    return items;
}

} // namespace

// The controls are created in the order in which the header declares them, whatever the order
// written here, so a new control has to be put at the same place in both.
TEReceiptSettingsView::TEReceiptSettingsView(QWidget* owner)
    : TDedicatedViewBase(owner, QStringLiteral(TRANSLATABLE("Ustawienia e-paragonu")))
    , SettingsType(AddCombo(QStringLiteral("SettingsType"),
          { QStringLiteral(TRANSLATABLE("Podstawowe ustawienia e-paragonu")),
              QStringLiteral(TRANSLATABLE("Adres serwera e-paragonów")),
              QStringLiteral(TRANSLATABLE("Rozszerzone ustawienia e-paragonu")),
              QStringLiteral(TRANSLATABLE("Ustawienia e-paragonu z wyborem wysyłanych e-dokumentów")),
              QStringLiteral(TRANSLATABLE("Dodatkowe serwery e-paragonu")) },
          0))
    , ServerNumberLabel(AddLabel(QStringLiteral("ServerNumberLabel"), QStringLiteral(TRANSLATABLE("Serwer"))))
    , ServerNumber(AddCombo(QStringLiteral("ServerNumber"), AdditionalServerItems(), 0))
    , ServerAddressLabel(AddLabel(QStringLiteral("ServerAddressLabel"), QStringLiteral(TRANSLATABLE("Adres serwera"))))
    , ServerAddress(AddEdit(QStringLiteral("ServerAddress"), QString()))
    , EncryptionLabel(AddLabel(QStringLiteral("EncryptionLabel"), QStringLiteral(TRANSLATABLE("Szyfrowanie"))))
    , Encryption(AddCombo(QStringLiteral("Encryption"),
          { QStringLiteral(TRANSLATABLE("Nie")), QStringLiteral(TRANSLATABLE("Tak")) }, 0))
    , DataFormatLabel(AddLabel(QStringLiteral("DataFormatLabel"), QStringLiteral(TRANSLATABLE("Format"))))
    , DataFormat(AddCombo(QStringLiteral("DataFormat"),
          { QStringLiteral(TRANSLATABLE("Dane")), QStringLiteral(TRANSLATABLE("Obraz i dane")) }, 1))
    , ProtocolLabel(AddLabel(QStringLiteral("ProtocolLabel"), QStringLiteral(TRANSLATABLE("Protokół"))))
    , Protocol(AddCombo(QStringLiteral("Protocol"),
          { QStringLiteral("Orvanta"), QStringLiteral(TRANSLATABLE("HUB paragonowy MF")) }, 0))
    , KeyLabel(AddLabel(QStringLiteral("KeyLabel"), QStringLiteral(TRANSLATABLE("Klucz"))))
    , Key(AddEdit(QStringLiteral("Key"), QString()))
    , ModeLabel(AddLabel(QStringLiteral("ModeLabel"),
          QStringLiteral(TRANSLATABLE("Gdy serwer nie potwierdził otrzymania e-paragonu"))))
    , Mode(AddCombo(QStringLiteral("Mode"),
          { QStringLiteral(TRANSLATABLE("Drukuj paragon i nie ponawiaj prób wysłania e-paragonu")),
              QStringLiteral(TRANSLATABLE("Ponawiaj próby wysłania e-paragonu do skutku")),
              QStringLiteral(TRANSLATABLE("Drukuj paragon i ponawiaj próby wysłania e-paragonu do skutku")),
              QStringLiteral(TRANSLATABLE("Drukuj paragon i wysyłaj e-paragon bez względu na odpowiedź serwera")) },
          0))
    , ConfirmationTimeoutLabel(AddLabel(QStringLiteral("ConfirmationTimeoutLabel"),
          QStringLiteral(TRANSLATABLE("Czas [ms] oczekiwania na otrzymanie potwierdzenia z serwera"))))
    , ConfirmationTimeout(AddEdit(QStringLiteral("ConfirmationTimeout"), QString()))
    , TimeOfDisplayingMessageLabel(AddLabel(QStringLiteral("TimeOfDisplayingMessageLabel"),
          QStringLiteral(TRANSLATABLE("Czas [ms] wyświetlania komunikatu dotyczącego e-paragonu"))))
    , TimeOfDisplayingMessage(AddEdit(QStringLiteral("TimeOfDisplayingMessage"), QString()))
    , InternetChecking(AddCheck(QStringLiteral("InternetChecking"),
          QStringLiteral(TRANSLATABLE("Przed wysyłką e-paragonu sprawdzaj połączenie z Internetem"))))
    , DocumentTypesLabel(
          AddLabel(QStringLiteral("DocumentTypesLabel"), QStringLiteral(TRANSLATABLE("Wysyłane typy dokumentów"))))
    , DocumentTypes(CheckLists::AddCheckList(this, QStringLiteral("DocumentTypes"), CheckLists::DocumentTypeCaptions()))
    , RemoteSettingsLabel(
          AddLabel(QStringLiteral("RemoteSettingsLabel"), QStringLiteral(TRANSLATABLE("Ustawienia pobrane z serwera"))))
    , RemoteSettings(CheckLists::AddCheckList(this, QStringLiteral("RemoteSettings"),
          { QStringLiteral(TRANSLATABLE("Zmiana adresu serwera z menu urządzenia")),
              QStringLiteral(TRANSLATABLE("Zmiana adresu serwera za pomocą protokołu")),
              QStringLiteral(TRANSLATABLE("Automatycznie nadawany identyfikator transakcji")),
              QStringLiteral(TRANSLATABLE("Tworzenie e-dokumentów przez urządzenie")),
              QStringLiteral(TRANSLATABLE("Wysyłanie e-dokumentów na serwer")) }))
    , ButtonSend(AddButton(
          QStringLiteral("ButtonSend"), QStringLiteral(TRANSLATABLE("Wyślij")), QStringLiteral("fiscalprinterwrite")))
    , ButtonRead(AddButton(
          QStringLiteral("ButtonRead"), QStringLiteral(TRANSLATABLE("Odbierz")), QStringLiteral("fiscalprinterread")))
{
    resize(DesignWidth, 540);
    // Password echo masks the key on the screen only; MarkSecret is the separate step that marks
    // the field for the base class, so both calls are needed.
    Key->setEchoMode(QLineEdit::Password);
    MarkSecret(Key);
    // Set once here. SettingsTypeChange leaves this list out, so it stays disabled for every kind.
    RemoteSettings->setEnabled(false);
    // QComboBox emits activated only when the user picks an item, not when code sets the index.
    // That is why the constructor and AfterLoadState call SettingsTypeChange themselves.
    connect(SettingsType, &QComboBox::activated, this, Slot([this] { SettingsTypeChange(); }));
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
    connect(ButtonRead, &QPushButton::clicked, this, Slot([this] { ButtonReadClick(); }));
    // The server items hold numbers, so the dictionary cannot turn them over.
    UI::Language::AddLanguageListener(this, [this] {
        const QStringList items = AdditionalServerItems();
        // Renaming the items in place keeps the selected server, which clearing and refilling the
        // combo would lose.
        for (int i = 0; i < items.size() && i < ServerNumber->count(); ++i)
            ServerNumber->setItemText(i, items.at(i));
    });
    // Brings the enabled states in line with the starting kind 0; without it the controls of other
    // kinds would stay enabled until the first choice.
    SettingsTypeChange();
    ArrangeControls();
}

void TEReceiptSettingsView::SetActionsEnabled(bool enabled)
{
    ButtonSend->setEnabled(enabled);
    // The address alone can be sent but not read back, so for that kind the read button stays
    // disabled even when actions are allowed.
    ButtonRead->setEnabled(enabled && SettingsType->currentIndex() != ServerAddressKind);
}

void TEReceiptSettingsView::AfterLoadState()
{
    // The base goes first, so that whatever it does to the controls is done before their enabled
    // states are worked out from the kind.
    TDedicatedViewBase::AfterLoadState();
    SettingsTypeChange();
}

// Works the enabled states out afresh from the kind, so it may be called at any time and in any
// order of kinds. Kind 1 leaves only the address, kind 4 the server number, address and key. Kind
// 0 has the address, the encryption row and the key; kind 2 drops the address but adds the mode,
// times and Internet check; kind 3 has all of these and the document types.
void TEReceiptSettingsView::SettingsTypeChange()
{
    const int kind = SettingsType->currentIndex();
    const auto enable = [](std::initializer_list<QWidget*> controls, bool enabled) {
        for (QWidget* control : controls)
            control->setEnabled(enabled);
    };
    enable({ ServerNumber, ServerNumberLabel }, kind == AdditionalServersKind);
    enable({ ServerAddress, ServerAddressLabel }, KindAmong(kind, { 0, 1, 3, 4 }));
    enable({ Encryption, EncryptionLabel, DataFormat, DataFormatLabel, Protocol, ProtocolLabel },
        KindAmong(kind, { 0, 2, 3 }));
    enable({ Key, KeyLabel }, KindAmong(kind, { 0, 2, 3, 4 }));
    enable({ Mode, ModeLabel, ConfirmationTimeout, ConfirmationTimeoutLabel, TimeOfDisplayingMessage,
               TimeOfDisplayingMessageLabel, InternetChecking },
        KindAmong(kind, { 2, 3 }));
    // Only the label of the remote settings follows the kind; the list itself is left out on
    // purpose, being for display.
    enable({ DocumentTypes, DocumentTypesLabel, RemoteSettingsLabel }, kind == DocumentChoiceKind);
    // ButtonSend serves as the memory of the last SetActionsEnabled call, so changing the kind
    // while actions are off does not switch reading on.
    ButtonRead->setEnabled(IsEnabledFlag(ButtonSend) && kind != ServerAddressKind);
}

TEReceiptSettings TEReceiptSettingsView::GetSettings() const
{
    TEReceiptSettings settings;
    settings.SettingsType = SettingsType->currentIndex();
    // Turns the combo index into the server number, 0 to 4 becoming 1 to 5; with nothing selected
    // the result is 0.
    settings.ServerNumber = ServerNumber->currentIndex() + 1;
    settings.ServerAddress = ServerAddress->text();
    settings.EncryptionIndex = Encryption->currentIndex();
    settings.DataFormatIndex = DataFormat->currentIndex();
    settings.ProtocolIndex = Protocol->currentIndex();
    settings.Key = Key->text();
    settings.ModeIndex = Mode->currentIndex();
    // The times are trimmed, while the address and the key go out exactly as typed, since a blank
    // may belong to a key.
    settings.ConfirmationTimeout = ConfirmationTimeout->text().trimmed();
    settings.TimeOfDisplayingMessage = TimeOfDisplayingMessage->text().trimmed();
    settings.InternetChecking = InternetChecking->isChecked();
    settings.DocumentTypesFlags = CheckLists::CheckedBits(DocumentTypes);
    // These flags come from the server and are only displayed, so a send passes none of them, even
    // after a read has ticked some.
    settings.RemoteSettingsFlags = 0;
    return settings;
}

// Fills the form in steps and returns as soon as the record's kind has no more to show, so
// controls beyond that point keep their contents. Kind 0 stops after the key, kind 2 after the
// Internet check, and kind 3 runs to the end.
void TEReceiptSettingsView::SetSettings(const TEReceiptSettings& settings)
{
    const int kind = settings.SettingsType;
    // Handled apart because such a record brings only a server number, an address and a key; going
    // on would overwrite the encryption, format and protocol choices with values that do not
    // belong to it.
    if (kind == AdditionalServersKind) {
        // The reverse of the conversion in GetSettings: number 5 selects index 4, while 0 or 6
        // fails the test and the selection stays.
        if (settings.ServerNumber >= 1 && settings.ServerNumber <= ServerNumber->count())
            ServerNumber->setCurrentIndex(settings.ServerNumber - 1);
        ServerAddress->setText(settings.ServerAddress);
        Key->setText(settings.Key);
        return;
    }
    ServerAddress->setText(settings.ServerAddress);
    SelectIndexOrNone(Encryption, settings.EncryptionIndex);
    SelectIndexOrNone(DataFormat, settings.DataFormatIndex);
    SelectIndexOrNone(Protocol, settings.ProtocolIndex);
    Key->setText(settings.Key);
    if (!KindAmong(kind, { 2, 3 }))
        return;
    SelectIndexOrNone(Mode, settings.ModeIndex);
    ConfirmationTimeout->setText(settings.ConfirmationTimeout);
    TimeOfDisplayingMessage->setText(settings.TimeOfDisplayingMessage);
    InternetChecking->setChecked(settings.InternetChecking);
    if (kind != DocumentChoiceKind)
        return;
    CheckLists::SetCheckedBits(RemoteSettings, settings.RemoteSettingsFlags);
    CheckLists::SetCheckedBits(DocumentTypes, settings.DocumentTypesFlags);
}

void TEReceiptSettingsView::ButtonSendClick()
{
    // The record is taken before the busy run, so the secret registered below and the key in the
    // command come from the same text.
    const TEReceiptSettings settings = GetSettings();
    // Every kind but the address alone carries the key.
    const QStringList secrets
        = settings.SettingsType == ServerAddressKind ? QStringList() : QStringList { settings.Key };
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [&] {
        TDeviceSession& session = Device();
        // A named object, so that it lives to the end of the lambda and covers the whole exchange,
        // also when ExecuteChecked throws. An unnamed temporary would be gone before the command
        // is sent.
        const TDeviceSession::TSecretScope secret(session, secrets);
        session.ExecuteChecked(EDocuments::BuildEReceiptSettingsCommand(settings, session.OutputCodePage()));
    });
}

void TEReceiptSettingsView::ButtonReadClick()
{
    // One value serves both the query and the parser, so the answer is always parsed as the kind
    // that was asked for.
    const int kind = SettingsType->currentIndex();
    const int serverNumber = ServerNumber->currentIndex() + 1;
    // Stays outside the lambda so that the form is filled after the busy run; a run that returns
    // false or throws leaves the form untouched.
    TEReceiptSettings settings;
    if (!Operations::Views::Busy::RunBusyDisabling(ButtonRead, [&] {
            TDeviceSession& session = Device();
            // The answer carries the key.
            const TDeviceSession::TSecretScope secret(session, QStringList(), true);
            const QByteArray answer
                = session.SendAndReceive(EDocuments::BuildEReceiptSettingsQuery(kind, serverNumber), true);
            // The parser runs through this wrapper and not directly because the text of a parsing
            // error could otherwise quote the answer, and with it the key.
            settings = Protocol::SecretAnswer::Parse<EEDocumentsInvalid>(answer, session.InputCodePage(), true, [&] {
                return EDocuments::ParseEReceiptSettings(DecodeFromPrinter(answer, session.InputCodePage()), kind);
            });
        }))
        return;
    SetSettings(settings);
}

void TEReceiptSettingsView::ArrangeControls()
{
    // The buttons come first, since the lists at the bottom take their height from where
    // ButtonSend stands.
    LayOutButtons({ ButtonSend, ButtonRead });
    LayOutRow(24, { SettingsType }, {});
    // From here to the display time each labelled row starts 46 below the one before, 52, 98, 144
    // and so on to 328, so a row put in between moves all the later ones.
    LayOutRow(52, { ServerNumber }, { ServerNumberLabel });
    LayOutRow(98, { ServerAddress }, { ServerAddressLabel });
    LayOutRow(144, { Encryption, DataFormat, Protocol }, { EncryptionLabel, DataFormatLabel, ProtocolLabel });
    LayOutRow(190, { Key }, { KeyLabel });
    LayOutRow(236, { Mode }, { ModeLabel });
    // The two times' labels are too long to share a row.
    LayOutRow(282, { ConfirmationTimeout }, { ConfirmationTimeoutLabel });
    LayOutRow(328, { TimeOfDisplayingMessage }, { TimeOfDisplayingMessageLabel });
    InternetChecking->setGeometry(Margin, 376, qMax(0, width() - 2 * Margin), InternetChecking->height());
    constexpr int ListsTop = 398;
    LayOutRow(ListsTop, { DocumentTypes, RemoteSettings }, { DocumentTypesLabel, RemoteSettingsLabel });
    // LayOutRow has set the place and width of both lists; only the height changes here, to end 8
    // above the buttons. With a list at 414 and the buttons at 500 it is 78, and in a view too low
    // for the lists it is 0.
    for (QListWidget* list : { DocumentTypes, RemoteSettings })
        list->resize(list->width(), qMax(0, ButtonSend->y() - 8 - list->y()));
}
