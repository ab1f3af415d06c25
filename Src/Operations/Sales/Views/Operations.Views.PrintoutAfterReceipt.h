#pragma once

#include "Operations.Views.SalesView.h"

// The printout the printer prints after every receipt: a grid of lines
// (attributes and text) sent as one definition, or the definition deleted.
class TPrintoutAfterReceiptView : public TSalesView
{
    Q_OBJECT
public:
    static constexpr int LineRows = 200; // the heading row and 199 lines
    static constexpr int DeleteAction = 1;

    explicit TPrintoutAfterReceiptView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TPrintoutAfterReceiptView"); }

    void SaveState() override;
    void LoadState() override;
    // Only the send button follows the connection; clearing always works.
    void SetActionsEnabled(bool enabled) override;

    void ButtonClearClick();
    void ButtonSendClick();

    // Data rows up to the last one with text in either cell.
    int UsedRows() const;

    QLabel* const ActionLabel;
    QComboBox* const Action;
    QLabel* const AttrHint;
    TStringGrid* const Lines;
    QPushButton* const ButtonClear;
    QPushButton* const ButtonSend;

protected:
    void ArrangeControls() override;
};
