#pragma once

#include "Operations.Views.DedicatedBase.h"
#include "Protocol.Commands.Reports.h"
#include "UI.Language.h"

#include <array>

class QCheckBox;
class TGridCellCombo;

// The shift report of up to 32 payment forms, each of a type chosen from a
// drop-down over the grid's type column, and of up to 32 deposits taken and
// returned ("#m"). The grids and the types are kept with the view's state.
class TShiftReport3View : public TDedicatedViewBase
{
    Q_OBJECT
public:
    static constexpr int GridRowCount = 33; // the heading row included

    explicit TShiftReport3View(QWidget* owner = nullptr);
    ~TShiftReport3View() override;
    QString ClassName() const override { return QStringLiteral("TShiftReport3View"); }

    void SaveState() override;
    void AfterLoadState() override;
    void SetActionsEnabled(bool enabled) override;

    void UseCashClick();
    void ButtonSendClick();
    TShiftReport3Params Params() const;
    // The type of a text: its item in the list, else the table's entry equal
    // to it ignoring case, else 0.
    int TypeOfText(const QString& text) const;
    // The type column again in the interface language; the codes stay.
    void Relabel();
    TGridCellCombo* TypeEditor() const { return FTypeEditor; }

    QLabel* const ShiftLabel;
    QLineEdit* const Shift;
    QLabel* const CashDeskLabel;
    QLineEdit* const CashDesk;
    QLabel* const CashierLabel;
    QLineEdit* const Cashier;
    QLabel* const ShiftBegLabel;
    QLineEdit* const ShiftBeg;
    QLabel* const ShiftEndLabel;
    QLineEdit* const ShiftEnd;
    QLabel* const PaymentFormsLabel;
    TStringGrid* const PaymentForms;
    QComboBox* const PaymentType;
    QLabel* const IncomeLabel;
    QLineEdit* const Income;
    QLabel* const OutcomeLabel;
    QLineEdit* const Outcome;
    QCheckBox* const UseCash;
    QLineEdit* const Cash;
    QLabel* const CashInDrawerLabel;
    QLineEdit* const CashInDrawer;
    QLabel* const PayInLabel;
    QLineEdit* const PayIn;
    QLabel* const PayOutLabel;
    QLineEdit* const PayOut;
    QLabel* const DepositInLabel;
    QLineEdit* const DepositIn;
    TStringGrid* const DepositsIn;
    QLabel* const DepositOutLabel;
    QLineEdit* const DepositOut;
    TStringGrid* const DepositsOut;
    QLabel* const ReceiptCountLabel;
    QLineEdit* const ReceiptCount;
    QLabel* const CancelledCountLabel;
    QLineEdit* const CancelledCount;
    QLabel* const StornoCountLabel;
    QLineEdit* const StornoCount;
    QPushButton* const ButtonSend;

protected:
    void ArrangeControls() override;

private:
    TGridCellCombo* const FTypeEditor;
    UI::Language::TLanguageListenerId FLangListener = 0;
};

namespace Operations::Views::ShiftReport3 {

// The payment types; the index is the code the command carries.
extern const std::array<const char*, 11> PaymentTypeTexts;

} // namespace Operations::Views::ShiftReport3
