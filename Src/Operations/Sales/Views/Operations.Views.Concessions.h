#pragma once

#include "Operations.Views.SalesView.h"
#include "Protocol.Commands.Tickets.h"

// Programs and reads a ticket printer's concession table (up to 200
// concessions) and keeps it in ".ulgi" files. The amount column holds
// U+0163 for an amount and U+00A8 for a percentage, drawn as a check box.
class TConcessionsView : public TSalesView
{
    Q_OBJECT
public:
    static constexpr int DataRowCount = 200;
    static constexpr int ColumnCount = 5;
    static constexpr int AmountColumn = 3;
    static const QChar AmountMark; // U+0163
    static const QChar PercentMark; // U+00A8

    explicit TConcessionsView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TConcessionsView"); }

    void SetActionsEnabled(bool enabled) override;
    void SaveState() override;
    void LoadState() override;

    void ClearButtonClick();
    void OpenButtonClick();
    void SaveButtonClick();
    void ButtonSendClick();
    void ButtonReadClick();

    void SaveToFile(const QString& fileName) const;
    void LoadFromFile(const QString& fileName);

    // A press on a data cell of the amount column.
    void ToggleAmount(int row);
    // Every data row's amount cell that is not U+0163 becomes U+00A8.
    void NormaliseAmounts();
    // The rows with an index, top to bottom.
    QList<TConcessionRow> Rows() const;

    QPushButton* const ClearButton;
    QPushButton* const OpenButton;
    QPushButton* const SaveButton;
    TStringGrid* const Concessions;
    QPushButton* const ButtonSend;
    QPushButton* const ButtonRead;

protected:
    void ArrangeControls() override;

private:
    void FitColumns();
};
