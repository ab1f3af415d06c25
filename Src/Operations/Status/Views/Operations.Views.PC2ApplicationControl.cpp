/*
 * Supplies what is specific to the PC side of the exchange: the list of functions, the building of
 * the status command, the decoding of its answer and the layout. The base class provides the
 * controls and calls back through the virtual methods.
 */
#include "Operations.Views.PC2ApplicationControl.h"

#include "Protocol.Commands.AppStatus.h"
#include "Translation.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

using namespace Protocol::Commands;

// The order of the functions is fixed by FunctionReads, which recognises the reading one by its
// index 1. Virtual calls made while the base constructor runs do not reach this class, so the
// buttons and the layout are brought up to date here.
TPC2ApplicationControlView::TPC2ApplicationControlView(QWidget* owner)
    : TApplicationControlView(owner, QStringLiteral(TRANSLATABLE("Sterowanie aplikacją PC2 z PC i odbiór statusu")),
        { QStringLiteral(TRANSLATABLE("1 - Rozpocznij transakcję")),
            QStringLiteral(TRANSLATABLE("2 - Odczytaj status transakcji")),
            QStringLiteral(TRANSLATABLE("3 - Anuluj transakcję")),
            QStringLiteral(TRANSLATABLE("4 - Można drukować potwierdzenia")) })
{
    UpdateButtons();
    TPC2ApplicationControlView::ArrangeControls();
}

QByteArray TPC2ApplicationControlView::BuildCommand(int codePage) const
{
    return AppStatus::BuildStatusCommand(
        CodeOf(FunctionType), CodeOf(TransactionType), TransactionAmount->text(), DataText(), codePage);
}

QStringList TPC2ApplicationControlView::DecodeAnswer(const QString& answer) const
{
    return AppStatus::DecodeStatusAnswer(answer);
}

void TPC2ApplicationControlView::ArrangeControls()
{
    LayOutRow(24, { FunctionType, TransactionType, TransactionAmount },
        { FunctionTypeLabel, TransactionTypeLabel, TransactionAmountLabel });
    PlaceMemos(70);
}
