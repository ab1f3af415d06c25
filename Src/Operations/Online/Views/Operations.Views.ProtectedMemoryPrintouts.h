#pragma once

#include "Operations.Views.DedicatedBase.h"

class QComboBox;
class TDateTimeSelector;
struct TProtectedMemoryPrintouts;

// Makes the printer print copies of documents of one kind kept in its
// protected memory: all of them, a date range, a number range ("@PR") or
// the last one ("@PML"). Events have no number range and no last document.
class TProtectedMemoryPrintoutsView : public TDedicatedViewBase
{
    Q_OBJECT
public:
    static constexpr int EventsType = 4;

    explicit TProtectedMemoryPrintoutsView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TProtectedMemoryPrintoutsView"); }

    void AfterLoadState() override;
    void SetActionsEnabled(bool enabled) override;

    // Events get the two ranges "Wszystkie" and "Z zakresu dat", the other
    // types all four; after a refill a range other than "Wszystkie" becomes
    // "Z zakresu dat".
    void PrintoutTypeChange();
    // The dates are used for "Z zakresu dat", the numbers for "Z zakresu
    // numerów"; the date selectors stay in view, disabled, for "Wszystkie"
    // and "Ostatni dokument".
    void RangeTypeChange();
    // Every field is filled, whatever the range.
    TProtectedMemoryPrintouts GetPrintouts() const;
    void ButtonSendClick();

    QLabel* const PrintoutTypeLabel;
    QComboBox* const PrintoutType;
    QLabel* const RangeTypeLabel;
    QComboBox* const RangeType;
    QLabel* const FromLabel;
    QLabel* const ToLabel;
    QLineEdit* const FromNumber;
    QLineEdit* const ToNumber;
    TDateTimeSelector* const FromDate;
    TDateTimeSelector* const ToDate;
    QLabel* const PrintingModeLabel;
    QComboBox* const PrintingMode;
    QPushButton* const ButtonSend;

protected:
    void ArrangeControls() override;
};
