#pragma once

#include "Operations.Views.DedicatedBase.h"
#include "Protocol.Commands.Reports.h"

// The shift report whose figures the point of sale holds ("#f"): the user
// types the shift, its cards, cheques and vouchers with their amounts and
// the totals, and the printer prints them. The grids are kept with the
// view's state.
class TShiftReport2View : public TDedicatedViewBase
{
    Q_OBJECT
public:
    explicit TShiftReport2View(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TShiftReport2View"); }

    void SaveState() override;
    void AfterLoadState() override;
    void SetActionsEnabled(bool enabled) override;

    void ProtocolChange();
    void ButtonSendClick();
    TShiftReport2Params Params() const;

    QLabel* const ProtocolLabel;
    QComboBox* const Protocol;
    QLabel* const ShiftInfoLabel;
    QLineEdit* const ShiftInfo;
    QLabel* const CashierInfoLabel;
    QLineEdit* const CashierInfo;
    QLabel* const BegStrLabel;
    QLineEdit* const BegStr;
    QLabel* const EndStrLabel;
    QLineEdit* const EndStr;
    QLabel* const CardsLabel;
    TStringGrid* const Cards;
    QLabel* const VouchersLabel;
    TStringGrid* const Vouchers;
    QLabel* const ChequesLabel;
    TStringGrid* const Cheques;
    QLabel* const IncomeLabel;
    QLineEdit* const Income;
    QLabel* const CashLabel;
    QLineEdit* const Cash;
    QLabel* const CashInLabel;
    QLineEdit* const CashIn;
    QLabel* const CashOutLabel;
    QLineEdit* const CashOut;
    QLabel* const CashLevelLabel;
    QLineEdit* const CashLevel;
    QLabel* const DepositsInLabel;
    QLineEdit* const DepositsIn;
    QLabel* const DepositsOutLabel;
    QLineEdit* const DepositsOut;
    QLabel* const ReceiptsCountLabel;
    QLineEdit* const ReceiptsCount;
    QLabel* const CancelledCountLabel;
    QLineEdit* const CancelledCount;
    QLabel* const StornoCountLabel;
    QLineEdit* const StornoCount;
    QPushButton* const ButtonSend;

protected:
    void ArrangeControls() override;

private:
    void FitGridColumns(TStringGrid* grid);
};
