/*
 * Declares a form that gathers single controls and three grids into one TTransactionEnd3Params
 * record and sends it to the device. The grids have a fixed number of rows, and rows without an
 * amount are dropped when the record is built. A cell editor joins the payment type list to the
 * payment grid, while ControlChange keeps the dependent controls in step with the chosen modes.
 */
#pragma once

#include "Operations.Views.SalesView.h"
#include "Protocol.Commands.TransactionEnd3.h"

class TGridCellCombo;

// Accepts the open receipt with lists of payment forms and deposits ("$y"),
// cash, change, a discount or (pharmacy) a fee, and footer lines.
class TTransactionEnd3View : public TSalesView
{
    Q_OBJECT
public:
    // Rows open for input. The constructor adds one to each count for the headings, so the payment
    // grid has 33 rows.
    static constexpr int PaymentRowCount = 32;
    static constexpr int DepositRowCount = 30;

    explicit TTransactionEnd3View(QWidget* owner = nullptr);
    ~TTransactionEnd3View() override;
    QString ClassName() const override { return QStringLiteral("TTransactionEnd3View"); }

    void AfterLoadState() override;

    void ControlChange();
    void ButtonSendClick();

    // The record as the view sends it.
    TTransactionEnd3Params Params() const;
    // The view keeps ownership and deletes the editor in its destructor, so callers must not
    // delete it.
    TGridCellCombo* TypeEditor() const { return FTypeEditor; }

    QLabel* const CashDeskLabel;
    QLineEdit* const CashDesk;
    QLabel* const CashierLabel;
    QLineEdit* const Cashier;
    QLabel* const TotalLabel;
    QLineEdit* const Total;
    QLabel* const DisplayedLabel;
    QLineEdit* const Displayed;
    QCheckBox* const UseCash;
    QLineEdit* const Cash;
    QCheckBox* const UseChange;
    QLineEdit* const Change;
    QLabel* const DiscountTypeLabel;
    QComboBox* const DiscountType;
    QLabel* const DiscountLabel;
    QLineEdit* const Discount;
    QCheckBox* const UseDiscountDescription;
    QLineEdit* const DiscountDescription;
    QLabel* const SystemNumberLabel;
    QLineEdit* const SystemNumber;
    QLabel* const EndTypeLabel;
    QComboBox* const EndType;
    QLabel* const ProtocolLabel;
    QComboBox* const Protocol;
    QCheckBox* const UseFooterLines;
    QPlainTextEdit* const FooterLines;
    QLabel* const PaymentFormsLabel;
    QComboBox* const PaymentType;
    TStringGrid* const PaymentForms;
    QLabel* const DepositsInLabel;
    TStringGrid* const DepositsIn;
    QLabel* const DepositsOutLabel;
    TStringGrid* const DepositsOut;
    QCheckBox* const ShortEnd;
    QCheckBox* const PharmacyVersion;
    QPushButton* const ButtonSend;

protected:
    void ArrangeControls() override;

private:
    // Declared after the controls because it is constructed from PaymentForms and PaymentType.
    TGridCellCombo* const FTypeEditor;
    // True while ControlChange runs, which makes a nested call return at once.
    bool FUpdating = false;
};
