#pragma once

#include "Operations.Views.DedicatedBase.h"

class TDateTimeSelector;

// Makes the printer reprint documents of its electronic copy or cache
// memory ("@ER"): all or one kind, over a range of dates or numbers.
class TECopyPrintoutsView : public TDedicatedViewBase
{
    Q_OBJECT
public:
    explicit TECopyPrintoutsView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TECopyPrintoutsView"); }

    void AfterLoadState() override;
    void SetActionsEnabled(bool enabled) override;

    void RangeChange();
    void ButtonSendClick();

    QLabel* const DocumentsLabel;
    QComboBox* const Documents;
    QLabel* const SourceLabel;
    QComboBox* const Source;
    QLabel* const RangeLabel;
    QComboBox* const Range;
    QLabel* const FromLabel;
    QLabel* const ToLabel;
    QLineEdit* const FromNumber;
    QLineEdit* const ToNumber;
    TDateTimeSelector* const FromDate;
    TDateTimeSelector* const ToDate;
    QPushButton* const ButtonSend;

protected:
    void ArrangeControls() override;
};
