#pragma once

#include "Operations.Views.SalesView.h"

class TGridCellCombo;

// The lines of an open taxi receipt: a grid of service type, rate and
// price; only rows of the type "CENA UMOWNA" are sent. The grid goes to and
// from ".tpr" files.
class TTaxiReceiptLinesView : public TSalesView
{
    Q_OBJECT
public:
    static constexpr int DataRowCount = 300;
    static constexpr int ColumnCount = 3;

    explicit TTaxiReceiptLinesView(QWidget* owner = nullptr);
    ~TTaxiReceiptLinesView() override;
    QString ClassName() const override { return QStringLiteral("TTaxiReceiptLinesView"); }

    void SetActionsEnabled(bool enabled) override;
    void SaveState() override;
    void LoadState() override;

    void ClearButtonClick();
    void OpenButtonClick();
    void SaveButtonClick();
    void ButtonSendClick();

    void SaveToFile(const QString& fileName) const;
    void LoadFromFile(const QString& fileName);

    TGridCellCombo* TypeEditor() const { return FTypeEditor; }

    QLabel* const LinesLabel;
    TStringGrid* const Lines;
    QComboBox* const LineType;
    QCheckBox* const ClearLinesAfterSend;
    QPushButton* const ClearButton;
    QPushButton* const OpenButton;
    QPushButton* const SaveButton;
    QPushButton* const ButtonSend;

protected:
    void ArrangeControls() override;

private:
    TGridCellCombo* const FTypeEditor;
};
