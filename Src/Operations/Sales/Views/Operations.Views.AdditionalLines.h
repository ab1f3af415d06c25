#pragma once

#include "Operations.Views.SalesView.h"

// The additional lines after the fiscal part of a receipt: deposits, the
// settlement of payment forms, a footer line with a keyword, information
// lines, a payment in euro and the end of the printout.
class TAdditionalLinesView : public TSalesView
{
    Q_OBJECT
public:
    static constexpr int DefinedLineRows = 48;

    // The line kinds of the list.
    enum TLineKind
    {
        DepositTaken,
        DepositReturned,
        PaymentSettlement,
        FooterLine,
        InfoLines,
        EuroPayment,
        EndOfPrintout,
    };

    explicit TAdditionalLinesView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TAdditionalLinesView"); }

    void AfterLoadState() override;
    void SaveState() override;
    void LoadState() override;

    void LineTypeChange();
    void FooterTypeChange();
    void ButtonSendClick();

    // The non-empty cells of the grid, top to bottom.
    QStringList DefinedLineTexts() const;

    QLabel* const LineTypeLabel;
    QComboBox* const LineType;
    QLabel* const FooterTypeLabel;
    QComboBox* const FooterType;
    QLabel* const FooterTypeIdLabel;
    QLineEdit* const FooterTypeId;
    QLabel* const LineTextLabel;
    QLineEdit* const LineText;
    QLabel* const QuantityLabel;
    QLineEdit* const Quantity;
    QLabel* const AmountLabel;
    QLineEdit* const Amount;
    QLabel* const EndTypeLabel;
    QComboBox* const EndType;
    QLabel* const DefinedLinesLabel;
    TStringGrid* const DefinedLines;
    QPushButton* const ButtonSend;

protected:
    void ArrangeControls() override;
};
