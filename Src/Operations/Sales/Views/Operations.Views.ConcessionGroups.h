#pragma once

#include "Operations.Views.SalesView.h"
#include "Protocol.Commands.Tickets.h"

// Programs and reads a ticket printer's concession groups (up to 20) and
// keeps them in ".GrupyUlg" files.
class TConcessionGroupsView : public TSalesView
{
    Q_OBJECT
public:
    static constexpr int DataRowCount = 20;
    static constexpr int ColumnCount = 2;

    explicit TConcessionGroupsView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TConcessionGroupsView"); }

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
    // The rows with an index, top to bottom.
    QList<TConcessionGroupRow> Rows() const;

    QPushButton* const ClearButton;
    QPushButton* const OpenButton;
    QPushButton* const SaveButton;
    TStringGrid* const ConcessionGroups;
    QPushButton* const ButtonSend;
    QPushButton* const ButtonRead;

protected:
    void ArrangeControls() override;

private:
    void FitColumns();
};
