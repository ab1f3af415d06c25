/*
 * Sends a command built from a list item and a multi-line text, where the chosen item decides
 * whether the text field is enabled. Configure stores the spec with one flag per item, and
 * UpdateMemoEnabled applies the flag of the current item after setup, after a state load and on
 * each change of the list.
 */
#include "Operations.Views.ComboMemo.h"

#include "App.ExceptionGuard.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Operations.Views.State.h"
#include "Translation.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

TComboMemoView::TComboMemoView(QWidget* owner)
    : TGenericView(owner)
    , ComboLabel(AddLabel(QStringLiteral("ComboLabel"), QStringLiteral(TRANSLATABLE("Lista")), 4, 28))
    , ValueCombo(AddCombo(QStringLiteral("ValueCombo"), QRect(4, 46, 435, 23)))
    , MemoLabel(AddLabel(QStringLiteral("MemoLabel"), QStringLiteral(TRANSLATABLE("Tekst")), 4, 78))
    , ContentsMemo(new QPlainTextEdit(this))
    , ButtonSend(AddButton(QStringLiteral("ButtonSend"), QStringLiteral(TRANSLATABLE("Wyślij")),
          QStringLiteral("fiscalprinterwrite"), ButtonLeft1))
{
    ContentsMemo->setObjectName(QStringLiteral("ContentsMemo"));
    ContentsMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ContentsMemo->setGeometry(4, 96, 435, 126);
    SetMemoButton(ContentsMemo, ButtonSend);
    connect(
        ValueCombo, &QComboBox::currentIndexChanged, this, App::ExceptionGuard::Slot([this] { ValueComboChange(); }));
    connect(ButtonSend, &QPushButton::clicked, this, App::ExceptionGuard::Slot([this] { ButtonSendClick(); }));
}

void TComboMemoView::Configure(int operationId, const QString& title, const TComboMemoSpec& spec)
{
    FOperationId = operationId;
    // Stored before the list is filled: the constructor has already connected the index signal, so
    // filling may reach UpdateMemoEnabled, which reads these flags.
    FSpec = spec;
    Title->setText(title);
    ComboLabel->setText(spec.ComboLabel);
    MemoLabel->setText(spec.MemoLabel);
    FillCombo(ValueCombo, spec.Items);
    UpdateMemoEnabled();
}

void TComboMemoView::AfterLoadState()
{
    // A restored index equal to the current one emits no change signal, so the state is refreshed
    // here explicitly.
    UpdateMemoEnabled();
}

void TComboMemoView::ValueComboChange()
{
    UpdateMemoEnabled();
}

void TComboMemoView::UpdateMemoEnabled()
{
    const int index = ValueCombo->currentIndex();
    // An index of -1 or one beyond the flags disables the memo instead of reading outside the
    // list. With flags {false, true}, index 1 enables it, while 0, 2 and -1 disable it.
    const bool usesMemo = index >= 0 && index < FSpec.UsesMemo.size() && FSpec.UsesMemo[index];
    MemoLabel->setEnabled(usesMemo);
    ContentsMemo->setEnabled(usesMemo);
}

void TComboMemoView::ButtonSendClick()
{
    // The memo's text is passed whichever item is chosen, even while the memo is disabled.
    const TComboMemoCommand command = Protocol::Commands::ComboMemo::BuildComboMemoCommand(
        FOperationId, ValueCombo->currentIndex(), Operations::Views::State::MemoText(ContentsMemo), Device().OutputCodePage());
    if (command.Data.isEmpty())
        return;
    // The whole result is captured by value, because RequestHasCRC has to reach ExecuteChecked
    // together with the bytes it describes.
    Operations::Views::Busy::RunBusyDisabling(
        ButtonSend, [this, command] { Device().ExecuteChecked(command.Data, command.RequestHasCRC); });
}
