#pragma once

#include "Operations.Views.TicketText.h"

// Sends the additional information printed on a ticket receipt.
class TAdditionalTicketInfoView : public TTicketTextView
{
    Q_OBJECT
public:
    explicit TAdditionalTicketInfoView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TAdditionalTicketInfoView"); }
};
