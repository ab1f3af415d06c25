#pragma once

#include "Operations.Views.DeviceForm.h"

#include <QColor>

class QAction;
class QMenu;
class TStringGrid;

// An offline, searchable list of the printer's error codes and texts:
// general errors first, then the pharmacy printers' errors under a section
// row. It sends nothing and is never disabled; a change of interface
// language rebuilds it in the new language.
class TErrorListView : public TDeviceFormView
{
    Q_OBJECT
public:
    explicit TErrorListView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TErrorListView"); }

    void SetActionsEnabled(bool enabled) override;

    // Rows whose decimal code or lower-cased translated text holds the
    // trimmed, lower-cased search text (all rows for an empty one).
    void FillErrorList();
    void SearchEditChange();
    void ClearButtonClick();
    // The selected row when it holds an error (not the header, the section
    // row or the no-match row); else -1.
    int SelectedErrorRow() const;
    // Code, ": " and text of the selected error to the clipboard.
    void CopyItemClick();
    // CopyItem is usable only for an error row.
    void ErrorPopupPopup();

    // The grid row of the pharmacy section title; -1 when there is none.
    int PharmacySectionRow() const { return FPharmacySectionRow; }

    QLabel* const SearchLabel;
    QLineEdit* const SearchEdit;
    QPushButton* const ClearButton;
    TStringGrid* const ErrorList;
    QMenu* const ErrorPopup;
    QAction* const CopyItem;

protected:
    // A right click selects the row under the mouse first; the columns
    // follow the grid's visible width.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ArrangeList();
    // The code column 64 pixels wide, the text column taking the rest of the
    // grid's visible width.
    void FitColumns();

    int FPharmacySectionRow = -1;
};
