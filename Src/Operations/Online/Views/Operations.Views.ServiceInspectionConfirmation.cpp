/*
 * Collects a serviceman's data and sends them to the printer as one checked command, in a basic or
 * a full version. The chosen version drives two things: which fields can be edited, and the flag
 * handed to the command builder. The same enabling step runs at construction, after the saved
 * state is loaded and when the user picks another version, so the fields agree with the list at
 * each of these points. Sending copies the field values first and then runs the command as a busy
 * action.
 */
#include "Operations.Views.ServiceInspectionConfirmation.h"

#include "App.ExceptionGuard.h"
#include "DateTimeSelector.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Protocol.Commands.Reports.h"
#include "Translation.h"

#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using App::ExceptionGuard::Slot;

namespace {

// Shared by the constructor and ArrangeControls. The date selector is placed by these numbers and
// not by LayOutRow, so moving the rows does not move it.
constexpr int NextDateLeft = 224;
constexpr int NextDateTop = 188;
constexpr int NextDateHeight = 24;

} // namespace

TServiceInspectionConfirmationView::TServiceInspectionConfirmationView(QWidget* owner)
    : TDedicatedViewBase(owner, QStringLiteral(TRANSLATABLE("Potwierdzenie wykonania przeglądu serwisowego")))
    , CommandTypeLabel(AddLabel(QStringLiteral("CommandTypeLabel"), QStringLiteral(TRANSLATABLE("Wersja rozkazu"))))
    , CommandType(AddCombo(QStringLiteral("CommandType"),
          { QStringLiteral(TRANSLATABLE("Podstawowa (tylko identyfikator serwisanta)")),
              QStringLiteral(TRANSLATABLE("Pełna")) },
          FullCommand))
    , IDLabel(AddLabel(QStringLiteral("IDLabel"), QStringLiteral(TRANSLATABLE("Identyfikator serwisanta"))))
    , ServicemanID(AddEdit(QStringLiteral("ServicemanID"), QString()))
    , ForenameLabel(AddLabel(QStringLiteral("ForenameLabel"), QStringLiteral(TRANSLATABLE("Imię serwisanta"))))
    , Forename(AddEdit(QStringLiteral("Forename"), QString()))
    , SurnameLabel(AddLabel(QStringLiteral("SurnameLabel"), QStringLiteral(TRANSLATABLE("Nazwisko serwisanta"))))
    , Surname(AddEdit(QStringLiteral("Surname"), QString()))
    , PhoneLabel(AddLabel(QStringLiteral("PhoneLabel"), QStringLiteral(TRANSLATABLE("Telefon do serwisanta"))))
    , Phone(AddEdit(QStringLiteral("Phone"), QString()))
    , NextDateLabel(AddLabel(QStringLiteral("NextDateLabel"), QStringLiteral(TRANSLATABLE("Kolejny przegląd"))))
    , FNextDate(new TDateTimeSelector(this))
    , ButtonSend(AddButton(
          QStringLiteral("ButtonSend"), QStringLiteral(TRANSLATABLE("Wyślij")), QStringLiteral("fiscalprinterwrite")))
{
    FNextDate->setObjectName(QStringLiteral("NextDate"));
    FNextDate->SetDataType(DateTimeSelector::dtDate);
    FNextDate->SetDateTime(Common::Conversions::EncodeDate(QDate::currentDate()));
    FNextDate->setGeometry(NextDateLeft, NextDateTop, 211, NextDateHeight);
    // Qt emits activated for a choice made by the user, not for an index set from code. That is
    // why the constructor and AfterLoadState call UpdateFields themselves.
    connect(CommandType, &QComboBox::activated, this, Slot([this] { CommandTypeChange(); }));
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
    UpdateFields();
    ArrangeControls();
}

void TServiceInspectionConfirmationView::AfterLoadState()
{
    // The base class goes first, so that UpdateFields works on the version as it stands after
    // loading.
    TDedicatedViewBase::AfterLoadState();
    UpdateFields();
}

void TServiceInspectionConfirmationView::SetActionsEnabled(bool enabled)
{
    ButtonSend->setEnabled(enabled);
}

void TServiceInspectionConfirmationView::UpdateFields()
{
    const bool full = CommandType->currentIndex() == FullCommand;
    // Disabling leaves the contents alone: a surname typed for the full version is still there
    // after a switch to the basic one and back.
    for (QWidget* control : std::initializer_list<QWidget*> {
             Forename, ForenameLabel, Surname, SurnameLabel, Phone, PhoneLabel, NextDateLabel, FNextDate })
        control->setEnabled(full);
}

void TServiceInspectionConfirmationView::CommandTypeChange()
{
    UpdateFields();
}

void TServiceInspectionConfirmationView::ButtonSendClick()
{
    const bool full = CommandType->currentIndex() == FullCommand;
    // The values are copied before the busy action starts, so the command is built from the fields
    // as they stood at the click. The action captures these locals by reference and therefore has
    // to finish before this method returns.
    const QString id = ServicemanID->text();
    const QString forename = Forename->text();
    const QString surname = Surname->text();
    const QString phone = Phone->text();
    const TDateTime next = FNextDate->DateTime();
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [&] {
        TDeviceSession& session = Device();
        // The values are passed for both versions; the first argument tells the builder which
        // version is wanted.
        session.ExecuteChecked(Protocol::Commands::Reports::BuildServiceInspectionConfirmationCommand(
            full, id, forename, surname, phone, next, session.OutputCodePage()));
    });
}

void TServiceInspectionConfirmationView::ArrangeControls()
{
    LayOutButtons({ ButtonSend });
    LayOutRow(24, { CommandType }, { CommandTypeLabel });
    LayOutRow(70, { ServicemanID, Phone }, { IDLabel, PhoneLabel });
    LayOutRow(116, { Forename, Surname }, { ForenameLabel, SurnameLabel });
    // As wide as its fields need, within the view.
    FNextDate->setGeometry(NextDateLeft, NextDateTop,
        qMin(FNextDate->sizeHint().width(), qMax(0, width() - NextDateLeft - 8)), NextDateHeight);
    // Placed after the selector because it takes over the width just computed. With a top of 188
    // the label starts at 171.
    NextDateLabel->setGeometry(NextDateLeft, NextDateTop - 17, FNextDate->width(), NextDateLabel->height());
}
