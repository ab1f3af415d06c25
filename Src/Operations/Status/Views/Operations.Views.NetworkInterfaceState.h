#pragma once

#include "Operations.Views.ReadLines.h"

// Asks the printer about one of its network interfaces, by index or by
// name, or whether its ethernet cable is plugged in.
class TNetworkInterfaceStateView : public TReadLinesView
{
    Q_OBJECT
public:
    explicit TNetworkInterfaceStateView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TNetworkInterfaceStateView"); }

    void AfterLoadState() override;
    // The interface choice is offered for the index and name requests only.
    void UpdateInterfaceChoice();
    void ButtonReadClick();

    QLabel* const RequestTypeLabel;
    QComboBox* const RequestType;
    QLabel* const InterfaceTypeLabel;
    QComboBox* const InterfaceType;
};
