#pragma once

#include "Operations.Views.DedicatedBase.h"
#include "Protocol.Commands.DatabaseCheck.h"

// Has the printer check its goods database against the goods typed, or
// print its blocked goods only ("#b"). The goods are kept with the view's
// state.
class TDatabaseCheckView : public TDedicatedViewBase
{
    Q_OBJECT
public:
    static constexpr int GridRowCount = 30; // the heading row included

    explicit TDatabaseCheckView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TDatabaseCheckView"); }

    void SaveState() override;
    void LoadState() override;
    void SetActionsEnabled(bool enabled) override;

    // The rows whose name is not blank, top to bottom, as typed.
    QList<TDatabaseCheckItem> CollectItems() const;
    void ButtonSendClick();

    QLabel* const ModeLabel;
    QComboBox* const Mode;
    QLabel* const ItemsGridLabel;
    TStringGrid* const ItemsGrid;
    QPushButton* const ButtonSend;

protected:
    void ArrangeControls() override;

private:
    void SaveGrid();
    void LoadGrid();
    void FitColumns();
};
