#pragma once

#include "Operations.Views.TicketText.h"

// Closes a ticket item with a text.
class TTicketItemClosureView : public TTicketTextView
{
    Q_OBJECT
public:
    explicit TTicketItemClosureView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TTicketItemClosureView"); }
};
