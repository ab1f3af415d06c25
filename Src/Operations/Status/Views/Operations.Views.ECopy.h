#pragma once

#include "Operations.Views.DedicatedBase.h"

class QRadioButton;
class TDateTimeSelector;

// Reads the electronic copy one answer per click, for a range of dates or
// of document numbers, and shows the answer in the readable notation.
class TECopyView : public TDedicatedViewBase
{
    Q_OBJECT
public:
    explicit TECopyView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TECopyView"); }

    void SetActionsEnabled(bool enabled) override;
    void SaveState() override;
    void LoadState() override;
    void AfterLoadState() override;

    // The dates or the numbers usable, as the chosen radio button says.
    void RangeClick();
    void ButtonReadClick();

    QLabel* const ActionLabel;
    QComboBox* const Action;
    QCheckBox* const UseBigPackets;
    QRadioButton* const UseDates;
    QRadioButton* const UseNumbers;
    TDateTimeSelector* const FDate1;
    QLabel* const DatesToLabel;
    TDateTimeSelector* const FDate2;
    QLineEdit* const Number1;
    QLabel* const NumbersToLabel;
    QLineEdit* const Number2;
    QLabel* const DataLabel;
    QPlainTextEdit* const Data;
    QPushButton* const ButtonRead;

protected:
    void ArrangeControls() override;
};
