#pragma once

#include "Operations.Views.SalesView.h"
#include "Protocol.Commands.ReceiptLine.h"

// Sends the lines of an open receipt from a grid whose columns follow the
// protocol variant, numbered from a start number that advances with each
// send; saves and loads the grid as ".lpr" files.
class TReceiptLineView : public TSalesView
{
    Q_OBJECT
public:
    explicit TReceiptLineView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TReceiptLineView"); }

    void AfterLoadState() override;
    void SaveState() override;
    void LoadState() override;
    // Only the send button follows the connection; the others always work.
    void SetActionsEnabled(bool enabled) override;

    void ProtocolChange();
    void DepositsButtonClick();
    void ClearButtonClick();
    void SaveButtonClick();
    void LoadButtonClick();
    void ButtonSendClick();

    // The line file of the present columns.
    void SaveToFile(const QString& fileName) const;
    void LoadFromFile(const QString& fileName);

    // A grid row as the variant reads it.
    TReceiptLineFields RowFields(int row) const;

    QLabel* const ProtocolLabel;
    QComboBox* const Protocol;
    QLabel* const LineNumberLabel;
    QLineEdit* const LineNumber;
    QCheckBox* const TicketVersion;
    QLabel* const LinesLabel;
    TStringGrid* const Lines;
    QCheckBox* const ClearLinesAfterSend;
    QPushButton* const DepositsButton;
    QPushButton* const ClearButton;
    QPushButton* const LoadButton;
    QPushButton* const SaveButton;
    QPushButton* const ButtonSend;

protected:
    void ArrangeControls() override;

private:
    // Headings, column count and widths of the variant.
    void LayOutColumns();
};
