#pragma once

#include "Operations.Views.DedicatedBase.h"
#include "Protocol.Commands.PrinterSettings.h"

#include <QList>
#include <QVector>

class QListWidget;
class QPainter;
class QStyleOptionViewItem;
class QModelIndex;

// The printer's working parameters in a grid: read all of them or a range,
// change them with an editor that fits each kind, tick the ones to write and
// send them in one command, and keep whole sets in ".cfg" files.
class TPrinterSettingsView : public TDedicatedViewBase
{
    Q_OBJECT
public:
    explicit TPrinterSettingsView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TPrinterSettingsView"); }

    void SaveState() override;
    void LoadState() override;
    void SetActionsEnabled(bool enabled) override;
    void Activate() override;

    // The parameter with the smallest index not below anIndex among the
    // listed rows becomes current and the top row; false when none.
    bool ScrollToParamIndex(int anIndex);
    void DoRead(const QByteArray& request, int scrollTo);

    void BuildGrid();
    void SearchEditChange();
    void ClearButtonClick();
    void VersionComboChange();
    void GridMousePress(int row, int column);
    void GridSelectCell(int row, int column);
    void HideEditor();
    void ReadButtonClick();
    void SendButtonClick();
    void SaveButtonClick();
    void LoadButtonClick();
    // The file parts of the buttons, without their dialogs.
    void SaveToFile(const QString& fileName) const;
    void LoadFromFile(const QString& fileName);

    // What the grid shows and holds.
    const QList<TPrinterParam>& Params() const { return FParams; }
    // Position of the parameter in Params(); -1 when there is none.
    int PositionOf(int index) const;
    QString Value(int position) const { return FValue.at(position); }
    bool Ticked(int position) const { return FSend.at(position); }
    // The parameter shown in the grid row; -1 for none.
    int PositionAtRow(int row) const;
    QString DisplayText(int position) const;
    int CurrentEditorPosition() const { return FCurrent; }

    QLabel* const VersionLabel;
    QComboBox* const VersionCombo;
    QLabel* const FromLabel;
    QLineEdit* const FromEdit;
    QLabel* const ToLabel;
    QLineEdit* const ToEdit;
    QPushButton* const LoadButton;
    QPushButton* const SaveButton;
    QLabel* const SearchLabel;
    QLineEdit* const SearchEdit;
    QPushButton* const ClearButton;
    TStringGrid* const Grid;
    QLineEdit* const ValueEdit;
    QComboBox* const ValueCombo;
    QListWidget* const ValueCheckList;
    QPushButton* const SendButton;
    QPushButton* const ReadButton;

    // Draws one cell: shaded odd rows, the tick box of column 1, the texts.
    void DrawCell(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;

    // Every listed row that can be ticked is ticked (and there is one).
    bool AllListedTicked() const;
    // The grid lists a parameter (and so its caption row a tick box).
    bool ListsParameters() const { return !FRowMap.isEmpty(); }

protected:
    void ArrangeControls() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OpenEditor(int position, int row);
    void ChangeValue(const QString& value);
    void RefreshRow(int row);
    QString SaveForm(int position) const;
    bool Sendable(int position) const;

    QList<TPrinterParam> FParams;
    QVector<QString> FValue;
    QVector<bool> FSend;
    QVector<int> FRowMap;
    int FCurrent = -1;
    int FCurrentRow = -1;
    bool FLoading = false;
};

namespace Operations::Views::PrinterSettings {

// Forgets the read scope and the first-read flag, as at program start
// (tests).
void ResetRunState();
// A read through the view has completed in this run.
bool ReadDone();

} // namespace Operations::Views::PrinterSettings
