/*
 * Supplies the shared ticket text view with the title and command builder for closing a ticket
 * item.
 */
#include "Operations.Views.TicketItemClosure.h"

#include "Protocol.Commands.Tickets.h"
#include "Translation.h"

TTicketItemClosureView::TTicketItemClosureView(QWidget* owner)
    : TTicketTextView(owner, QString::fromUtf8(TRANSLATABLE("Zamknięcie pozycji biletowej")),
        &Protocol::Commands::Tickets::BuildTicketItemClosureCommand)
{
}
