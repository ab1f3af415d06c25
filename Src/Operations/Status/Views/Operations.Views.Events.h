#pragma once

#include "Operations.Views.CancellableRead.h"

class QComboBox;
class QLineEdit;
class TDateTimeSelector;

// Reads the printer's event log for a range of dates or record numbers,
// showing each record as it arrives; the read can be stopped and the lines
// saved as a text file.
class TEventsView : public TCancellableReadView
{
    Q_OBJECT
public:
    explicit TEventsView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TEventsView"); }

    void AfterLoadState() override;

    // Range index 0 shows the date selectors, any other the number edits.
    void UpdateRangeControls();
    void ButtonReadClick();
    void SaveButtonClick();

    QLabel* const RangeTypeLabel;
    QComboBox* const RangeType;
    QLabel* const FromLabel;
    QLabel* const ToLabel;
    QLineEdit* const FromNumber;
    QLineEdit* const ToNumber;
    TDateTimeSelector* const FromDate;
    TDateTimeSelector* const ToDate;

protected:
    void ArrangeControls() override;
};
