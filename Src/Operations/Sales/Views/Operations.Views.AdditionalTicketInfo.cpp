/*
 * Gives the ticket text view its title and its command builder; the rest of the behaviour is
 * inherited.
 */
#include "Operations.Views.AdditionalTicketInfo.h"

#include "Protocol.Commands.Tickets.h"
#include "Translation.h"

TAdditionalTicketInfoView::TAdditionalTicketInfoView(QWidget* owner)
    : TTicketTextView(owner, QString::fromUtf8(TRANSLATABLE("Dodatkowe informacje do paragonu biletowego")),
        &Protocol::Commands::Tickets::BuildAdditionalTicketInfoCommand)
{
}
