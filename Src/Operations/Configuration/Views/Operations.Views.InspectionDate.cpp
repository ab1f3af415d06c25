/*
 * Lets the user program an inspection date, given as a number of days or as a date, or a lock date
 * with a password, and read the stored values back. The checked radio button is the single source
 * of the variant: it decides which fields are enabled, which phone number must be entered, which
 * command is built and which fields an answer fills. Sending checks the phone first, then builds
 * the command and runs it through the session with the password declared secret. Reading passes
 * the answer to ShowAnswer, which fills the fields or warns when no valid date was found.
 */
#include "Operations.Views.InspectionDate.h"

#include "App.ExceptionGuard.h"
#include "Common.Dialogs.h"
#include "Common.Format.h"
#include "Configuration.LockPassword.h"
#include "DateTimeSelector.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Protocol.Commands.InspectionDate.h"
#include "Protocol.Encoding.h"
#include "Translation.h"
#include "UI.Language.h"

#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>

namespace InspectionDate = Protocol::Commands::InspectionDate;
using App::ExceptionGuard::Slot;

namespace Operations::Views::InspectionDate {

// Kept as the source text, not its translation: the calls that translate, follow or recognise the
// prompt take this string as their key.
const char* const PhonePlaceholder = TRANSLATABLE("Wpisz swój numer");

} // namespace Operations::Views::InspectionDate

namespace {

using Operations::Views::InspectionDate::PhonePlaceholder;

const QString VariantKey = QStringLiteral("Wariant");

constexpr int InspectionSelectorWidth = 180;
constexpr int InspectionSelectorHeight = 24;
constexpr int InspectionLabelToControl = 17;

// Starts at today's date. ArrangeControls only moves the selectors, so the size given here is the
// one they keep.
TDateTimeSelector* AddInspectionDateSelector(QWidget* parent)
{
    auto* selector = new TDateTimeSelector(parent);
    selector->SetDataType(DateTimeSelector::dtDate);
    selector->SetDateTime(Common::Conversions::EncodeDate(QDate::currentDate()));
    selector->resize(InspectionSelectorWidth, InspectionSelectorHeight);
    return selector;
}

QRadioButton* AddRadio(QWidget* parent, const QString& name, const QString& caption)
{
    auto* radio = new QRadioButton(caption, parent);
    radio->setObjectName(name);
    return radio;
}

// The prompt in the current language.
QString PhonePrompt()
{
    return UI::Language::DefaultText(QString::fromUtf8(PhonePlaceholder));
}

// The whole days from today to the date, negative for a past one.
int DaysFromToday(TDateTime date)
{
    const TDateTime today = Common::Conversions::EncodeDate(QDate::currentDate());
    // Both values are floored before subtracting, so a time of day does not count and past dates
    // come out right: half a day before today's midnight gives -1, where cutting the difference
    // -0.5 to an integer would give 0.
    return int(std::floor(date) - std::floor(today));
}

} // namespace

TInspectionDateView::TInspectionDateView(QWidget* owner)
    : TDedicatedViewBase(owner, QStringLiteral(TRANSLATABLE("Data przeglądu okresowego i data blokady")))
    , DaysRadioButton(AddRadio(this, QStringLiteral("DaysRadioButton"),
          QStringLiteral(TRANSLATABLE("1. Programowanie daty przeglądu poprzez podanie ilości dni"))))
    , DaysLabel(AddLabel(QStringLiteral("DaysLabel"), QStringLiteral(TRANSLATABLE("Ilość dni do przeglądu"))))
    , Days(AddEdit(QStringLiteral("Days"), QStringLiteral("23")))
    , DaysPhoneNumberLabel(
          AddLabel(QStringLiteral("DaysPhoneNumberLabel"), QStringLiteral(TRANSLATABLE("Numer telefonu"))))
    , DaysPhoneNumber(AddEdit(QStringLiteral("DaysPhoneNumber"), PhonePrompt()))
    , DateRadioButton(AddRadio(this, QStringLiteral("DateRadioButton"),
          QStringLiteral(TRANSLATABLE("2. Programowanie daty przeglądu poprzez podanie daty"))))
    , DateLabel(AddLabel(QStringLiteral("DateLabel"), QStringLiteral(TRANSLATABLE("Data przeglądu"))))
    , FDate(AddInspectionDateSelector(this))
    , DatePhoneNumberLabel(
          AddLabel(QStringLiteral("DatePhoneNumberLabel"), QStringLiteral(TRANSLATABLE("Numer telefonu"))))
    , DatePhoneNumber(AddEdit(QStringLiteral("DatePhoneNumber"), PhonePrompt()))
    , LockRadioButton(AddRadio(this, QStringLiteral("LockRadioButton"),
          QStringLiteral(TRANSLATABLE("3. Programowanie daty blokady poprzez podanie daty"))))
    , LockDateLabel(AddLabel(QStringLiteral("LockDateLabel"), QStringLiteral(TRANSLATABLE("Data blokady"))))
    , FLockDate(AddInspectionDateSelector(this))
    , LockPasswordLabel(AddLabel(QStringLiteral("LockPasswordLabel"), QStringLiteral(TRANSLATABLE("Hasło"))))
    , LockPassword(AddEdit(QStringLiteral("LockPassword"), Configuration::LockPassword::Value()))
    , LockPhoneNumberLabel(
          AddLabel(QStringLiteral("LockPhoneNumberLabel"), QStringLiteral(TRANSLATABLE("Numer telefonu"))))
    , LockPhoneNumber(AddEdit(QStringLiteral("LockPhoneNumber"), PhonePrompt()))
    , ButtonSend(AddButton(
          QStringLiteral("ButtonSend"), QStringLiteral(TRANSLATABLE("Wyślij")), QStringLiteral("fiscalprinterwrite")))
    , ButtonRead(AddButton(
          QStringLiteral("ButtonRead"), QStringLiteral(TRANSLATABLE("Odbierz")), QStringLiteral("fiscalprinterread")))
{
    resize(DesignWidth, 330);
    // The echo mode hides the characters on screen only; text() still returns the real password,
    // which sending relies on.
    LockPassword->setEchoMode(QLineEdit::Password);
    MarkSecret(LockPassword);
    DaysRadioButton->setChecked(true);
    // The clicked signal comes from the user's clicks and not from setChecked, so code that checks
    // a button has to call UpdateEnabling itself, as the end of this constructor and SetVariant
    // do.
    for (QRadioButton* radio : { DaysRadioButton, DateRadioButton, LockRadioButton })
        connect(radio, &QRadioButton::clicked, this, Slot([this] { UpdateEnabling(); }));
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
    connect(ButtonRead, &QPushButton::clicked, this, Slot([this] { ButtonReadClick(); }));
    // The phones' prompt is their text, which the translation of the view
    // leaves as typed.
    UI::Language::AddLanguageListener(this, [this] { ShowPhonePrompts(); });
    UpdateEnabling();
}

// Needed after a language change and again after LoadState, because the prompt sits in the edits
// as ordinary text.
void TInspectionDateView::ShowPhonePrompts()
{
    for (QLineEdit* phone : { DaysPhoneNumber, DatePhoneNumber, LockPhoneNumber })
        UI::Language::FollowDefaultText(*phone, QString::fromUtf8(PhonePlaceholder));
}

// Read from the buttons each time, with no copy kept that could fall out of step. If neither of
// the other two is checked, the answer is vDays.
TInspectionDateView::TVariant TInspectionDateView::Variant() const
{
    if (LockRadioButton->isChecked())
        return vLock;
    if (DateRadioButton->isChecked())
        return vDate;
    return vDays;
}

// Checking one button unchecks its siblings, since radio buttons under one parent exclude each
// other by default.
void TInspectionDateView::SetVariant(TVariant variant)
{
    (variant == vLock ? LockRadioButton : variant == vDate ? DateRadioButton : DaysRadioButton)->setChecked(true);
    UpdateEnabling();
}

// Two independent inputs meet here: the variant governs the fields, FActionsEnabled governs the
// two buttons. With actions disabled the fields of the chosen variant can still be edited.
void TInspectionDateView::UpdateEnabling()
{
    const TVariant variant = Variant();
    for (QWidget* control : std::initializer_list<QWidget*> { DaysLabel, Days, DaysPhoneNumberLabel, DaysPhoneNumber })
        control->setEnabled(variant == vDays);
    for (QWidget* control : std::initializer_list<QWidget*> { DateLabel, FDate, DatePhoneNumberLabel, DatePhoneNumber })
        control->setEnabled(variant == vDate);
    for (QWidget* control : std::initializer_list<QWidget*> {
             LockDateLabel, FLockDate, LockPasswordLabel, LockPassword, LockPhoneNumberLabel, LockPhoneNumber })
        control->setEnabled(variant == vLock);
    ButtonSend->setEnabled(FActionsEnabled);
    ButtonRead->setEnabled(FActionsEnabled);
}

void TInspectionDateView::SetActionsEnabled(bool enabled)
{
    // Remembered, because a later click on a radio button recomputes both buttons from this flag
    // and must not enable them again.
    FActionsEnabled = enabled;
    UpdateEnabling();
}

void TInspectionDateView::SaveState()
{
    TDedicatedViewBase::SaveState();
    // Stored as the enum's number, so renumbering TVariant would change the meaning of states
    // already saved.
    StateStore().WriteInteger(StateSection(), VariantKey, int(Variant()));
}

void TInspectionDateView::LoadState()
{
    TDedicatedViewBase::LoadState();
    const int stored = StateStore().ReadInteger(StateSection(), VariantKey, vDays);
    // A stored number that matches neither vDate nor vLock falls back to vDays, so a damaged
    // setting still leaves one variant chosen.
    SetVariant(stored == vDate ? vDate : stored == vLock ? vLock : vDays);
    ShowPhonePrompts();
}

// Has to pair variants and phones just as the switch in ButtonSendClick does; otherwise one field
// would be checked and another sent.
QLineEdit* TInspectionDateView::ChosenPhone() const
{
    switch (Variant()) {
    case vDate:
        return DatePhoneNumber;
    case vLock:
        return LockPhoneNumber;
    default:
        return DaysPhoneNumber;
    }
}

bool TInspectionDateView::PhoneEntered()
{
    QLineEdit* phone = ChosenPhone();
    // The prompt is the field's real text, so without this test it would be sent to the printer as
    // the phone number.
    if (!UI::Language::IsDefaultText(phone->text(), QString::fromUtf8(PhonePlaceholder)))
        return true;
    TDialog::ShowInfo(QStringLiteral(TRANSLATABLE("Wpisz numer swojego telefonu.")));
    phone->setFocus();
    return false;
}

void TInspectionDateView::ButtonSendClick()
{
    if (!PhoneEntered())
        return;
    TDeviceSession& session = Device();
    const int codePage = session.OutputCodePage();
    const TVariant variant = Variant();
    QByteArray command;
    // The command is complete before the busy run starts, so the run itself only has to send it.
    switch (variant) {
    case vDate:
        command = InspectionDate::BuildInspectionDateCommand(FDate->DateTime(), DatePhoneNumber->text(), codePage);
        break;
    case vLock:
        command = InspectionDate::BuildLockDateCommand(
            FLockDate->DateTime(), LockPassword->text(), LockPhoneNumber->text(), codePage);
        break;
    default:
        command = InspectionDate::BuildInspectionDaysCommand(Days->text(), DaysPhoneNumber->text(), codePage);
        break;
    }
    // Only the lock command carries a password. An empty one is left out of the list.
    const QStringList secrets
        = variant == vLock && !LockPassword->text().isEmpty() ? QStringList { LockPassword->text() } : QStringList();
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [&] {
        // The scope lives until the end of the lambda, so it has to be declared before the command
        // is executed for the password to be covered.
        const TDeviceSession::TSecretScope secret(session, secrets);
        session.ExecuteChecked(command);
    });
}

void TInspectionDateView::ButtonReadClick()
{
    // Days and date share one request, since both show the same stored inspection date; they
    // differ only in how ShowAnswer presents it. This flag also selects the secrecy of the
    // exchange and the way the answer is parsed, so the three agree.
    const bool lock = Variant() == vLock;
    QByteArray answer;
    bool read = false;
    const bool ran = Operations::Views::Busy::RunBusyDisabling(ButtonRead, [&] {
        TDeviceSession& session = Device();
        // The lock answer carries the password: all of it is secret.
        const TDeviceSession::TSecretScope secret(session, QStringList(), lock);
        answer = session.SendAndReceive(
            lock ? InspectionDate::BuildReadLockDateRequest() : InspectionDate::BuildReadInspectionDateRequest(), true,
            true);
        // A capture that suppresses sending reads nothing.
        read = !answer.isEmpty() || !session.Capturing();
    });
    // An empty answer still reaches ShowAnswer when the session is not capturing; only an empty
    // one during a capture is dropped silently.
    if (ran && read)
        ShowAnswer(answer, lock);
}

void TInspectionDateView::ShowAnswer(const QByteArray& answer, bool lock)
{
    TInspectionDateState state;
    const bool found = InspectionDate::ParseInspectionDateAnswer(answer, lock, state, Device().InputCodePage());
    // An answer that parses but holds no valid date is handled like one that does not parse: the
    // fields keep their values and the user gets the warning.
    if (!found || !state.DateValid) {
        // Never a made-up date: the answer is shown as it came, the password
        // masked.
        QString received = TConverter::StrToPrintable(answer);
        // The text searched is already in printable notation, so the password is encoded and
        // converted the same way before the search; its plain form could fail to match. An empty
        // password is skipped, because replacing an empty string would put the stars between the
        // characters.
        if (!state.Password.isEmpty())
            received.replace(TConverter::StrToPrintable(
                                 Protocol::Encoding::EncodeForPrinter(state.Password, Device().InputCodePage())),
                QStringLiteral("***"));
        TDialog::ShowWarning(Common::Format(
            Translate(QStringLiteral("Nie udało się odczytać daty z odpowiedzi drukarki. Odpowiedź: %s")), received));
        return;
    }
    switch (Variant()) {
    case vLock:
        FLockDate->SetDateTime(state.Date);
        LockPassword->setText(state.Password);
        LockPhoneNumber->setText(state.Phone);
        break;
    case vDate:
        FDate->SetDateTime(state.Date);
        DatePhoneNumber->setText(state.Phone);
        break;
    default:
        // The printer's date is turned back into the count this variant is edited in: a date three
        // weeks ahead shows 21, yesterday shows -1.
        Days->setText(QString::number(DaysFromToday(state.Date)));
        DaysPhoneNumber->setText(state.Phone);
        break;
    }
}

// Three blocks start at 24, 92 and 160, 68 pixels apart, each with its radio button, labels 20
// below it and controls InspectionLabelToControl under the labels. The lock block has a second row
// at 224 for the phone.
void TInspectionDateView::ArrangeControls()
{
    LayOutButtons({ ButtonRead, ButtonSend });
    const int wide = qMax(0, width() - 2 * Margin);
    // Two columns with a margin at the left, between them and at the right. With a Margin of 8 and
    // a width of 400, half is 188 and right is 204, which ends the second column at 392. The lower
    // bound of 0 keeps a very narrow view from giving negative widths.
    const int half = qMax(0, (width() - 3 * Margin) / 2);
    const int right = Margin + half + Margin;

    DaysRadioButton->setGeometry(Margin, 24, wide, 17);
    DaysLabel->move(Margin, 44);
    DaysPhoneNumberLabel->move(Margin, 44);
    Days->move(Margin, 44 + InspectionLabelToControl);
    DaysPhoneNumber->move(Margin, 44 + InspectionLabelToControl);
    SpreadControls({ Days, DaysPhoneNumber }, { DaysLabel, DaysPhoneNumberLabel }, Margin);
    // The labels copy the widths of their edits, so this has to follow SpreadControls.
    DaysLabel->resize(Days->width(), DaysLabel->height());
    DaysPhoneNumberLabel->resize(DaysPhoneNumber->width(), DaysPhoneNumberLabel->height());

    DateRadioButton->setGeometry(Margin, 92, wide, 17);
    DateLabel->setGeometry(Margin, 112, InspectionSelectorWidth, DateLabel->height());
    FDate->move(Margin, 112 + InspectionLabelToControl);
    DatePhoneNumberLabel->setGeometry(right, 112, half, DatePhoneNumberLabel->height());
    DatePhoneNumber->setGeometry(right, 112 + InspectionLabelToControl, half, DatePhoneNumber->height());

    LockRadioButton->setGeometry(Margin, 160, wide, 17);
    LockDateLabel->setGeometry(Margin, 180, InspectionSelectorWidth, LockDateLabel->height());
    FLockDate->move(Margin, 180 + InspectionLabelToControl);
    LockPasswordLabel->setGeometry(right, 180, half, LockPasswordLabel->height());
    LockPassword->setGeometry(right, 180 + InspectionLabelToControl, half, LockPassword->height());
    LockPhoneNumberLabel->setGeometry(Margin, 224, wide, LockPhoneNumberLabel->height());
    LockPhoneNumber->setGeometry(Margin, 224 + InspectionLabelToControl, wide, LockPhoneNumber->height());
}
