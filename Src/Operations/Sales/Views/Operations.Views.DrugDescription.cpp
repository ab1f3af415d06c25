/*
 * Shows a form for a drug's name and free text and sends both to the device as one command.
 * ButtonSendClick joins the memo's lines, has the command built for the session's code page,
 * checks it and executes it. Saving and loading run the base class first, then MemoLines for the
 * memo, with the same two keys both ways.
 */
#include "Operations.Views.DrugDescription.h"

#include "App.ExceptionGuard.h"
#include "Configuration.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Operations.Views.MemoLines.h"
#include "Protocol.Commands.Pharmacy.h"
#include "Protocol.FrameCheck.h"
#include "Translation.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using App::ExceptionGuard::Slot;

namespace {

// The count key itself begins with the line prefix; the two cannot clash as long as a number
// follows the prefix.
const QString CountKey = QStringLiteral("Opis_Linie");
const QString LinePrefix = QStringLiteral("Opis_");

} // namespace

TDrugDescriptionView::TDrugDescriptionView(QWidget* owner)
    : TSalesView(owner, QString::fromUtf8(TRANSLATABLE("Opis działania leku")))
{
    DrugNameLabel = AddLabel(QStringLiteral("DrugNameLabel"), QString::fromUtf8(TRANSLATABLE("Nazwa")));
    DrugName = AddEdit(QStringLiteral("DrugName"), QStringLiteral("Relifex"));
    DescriptionLabel = AddLabel(QStringLiteral("DescriptionLabel"), QString::fromUtf8(TRANSLATABLE("Opis")));
    Description = AddMemo(QStringLiteral("Description"));
    // An always visible scroll bar keeps the text width constant, so lines do not rewrap when the
    // text outgrows the memo.
    Description->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ButtonSend = AddButton(
        QStringLiteral("ButtonSend"), QString::fromUtf8(TRANSLATABLE("Wyślij")), QStringLiteral("fiscalprinterwrite"));
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
}

void TDrugDescriptionView::SetActionsEnabled(bool enabled)
{
    ButtonSend->setEnabled(enabled);
}

void TDrugDescriptionView::SaveState()
{
    // The erase has to come first: run later, it would take away what the two saves store.
    EraseSavedState();
    TSalesView::SaveState();
    Operations::Views::MemoLines::SaveMemoLines(*this, *Description, CountKey, LinePrefix);
}

void TDrugDescriptionView::LoadState()
{
    TSalesView::LoadState();
    Operations::Views::MemoLines::LoadMemoLines(*this, *Description, CountKey, LinePrefix);
}

void TDrugDescriptionView::ButtonSendClick()
{
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [&] {
        TDeviceSession& session = Device();
        // The lines joined by CR LF, without a break after the last.
        const QString description = Operations::Views::MemoLines::LinesOf(*Description).join(QStringLiteral("\r\n"));
        const QByteArray command = Protocol::Commands::Pharmacy::BuildDrugDescriptionCommand(
            DrugName->text(), description, session.OutputCodePage());
        // Checked before the send, so a command rejected here by an exception never reaches the
        // session.
        Protocol::FrameCheck::CheckAllFramable({ command });
        session.ExecuteChecked(command);
    });
}

void TDrugDescriptionView::ArrangeControls()
{
    if (!ButtonSend)
        return;
    LayOutButtons({ ButtonSend });
    LayOutRow(22, { DrugName }, { DrugNameLabel });
    DescriptionLabel->setGeometry(Margin, 64, qMax(0, width() - 2 * Margin), DescriptionLabel->height());
    // Reads the button's position, so LayOutButtons must have run before.
    StretchDownTo(Description, 81, ButtonSend->y());
}
