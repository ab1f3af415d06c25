#pragma once

#include "Operations.Views.Generic.h"
#include "Protocol.Commands.PagedReads.h"

// Reads one record per answer until the printer reports the end, the user
// aborts or the record limit is reached.
class TPagedReadView : public TGenericReadView
{
    Q_OBJECT
public:
    explicit TPagedReadView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TPagedReadView"); }

    void Configure(int operationId, const QString& title, const TPagedReadSpec& spec);
    void ButtonReadClick();

private:
    TPagedReadSpec FSpec;
};
