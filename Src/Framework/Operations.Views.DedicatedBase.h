#pragma once

#include "Operations.Views.h"

#include <QList>
#include <QPointer>
#include <QStringList>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TDeviceSession;
class TStringGrid;

// What the dedicated views of every area share: the bold title, their controls made by name
// with the Polish texts the dictionary translates, the send buttons in the
// bottom row at the right, and rows of labelled controls spread across the
// width. Each view lays its controls out in ArrangeControls, which runs on
// every resize.
//
// Handlers follow two rules: a combo box's handler listens to `activated`
// (a user's choice; restoring a stored state runs none) and a check box's to
// `toggled`; and no handler asks whether a control is visible, so each works
// the same on a view that is not shown.
class TDedicatedViewBase : public TOperationView
{
    Q_OBJECT
public:
    static constexpr int DesignWidth = 443;
    static constexpr int DesignHeight = 273;
    static constexpr int Margin = 4;
    static constexpr int ButtonWidth = 96;
    static constexpr int ButtonHeight = 40;

    TDedicatedViewBase(QWidget* owner, const QString& title);

    QLabel* const Title;

protected:
    // The Add... helpers make their controls in this widget (a page of the
    // view, say) from now on; nullptr for the view itself.
    void SetControlParent(QWidget* parent);
    QWidget* ControlParent();

    QLabel* AddLabel(const QString& name, const QString& caption);
    QLineEdit* AddEdit(const QString& name, const QString& text, int maxLength = 0);
    // A drop-down list (no typing) with the items and the one selected.
    QComboBox* AddCombo(const QString& name, const QStringList& items, int index);
    QCheckBox* AddCheck(const QString& name, const QString& caption);
    QPlainTextEdit* AddMemo(const QString& name);
    QPushButton* AddButton(const QString& name, const QString& caption, const QString& imageName);
    // Cells edited in place, the editor always shown, Tab moving between
    // cells, both scroll bars; one fixed heading row and no fixed column;
    // each column at least as wide as its heading.
    TStringGrid* AddGrid(const QString& name, int rowCount, int columnCount, int defaultColumnWidth);

    // The labels at top, their controls just below, spread across the
    // view's width.
    void LayOutRow(int top, const QList<QWidget*>& controls, const QList<QWidget*>& labels);
    // The buttons in the bottom row, the first at the right edge; a button
    // with a caption at least as wide as its picture and caption need.
    void LayOutButtons(const QList<QPushButton*>& buttons);
    // The control spans the view's width less the margins and reaches down
    // to 8 pixels above bottom.
    void StretchDownTo(QWidget* control, int top, int bottom);

    // The control (a label, a check box, a button) at least as wide as its
    // text needs; a button's picture and caption keep a margin from its edge.
    static void WidenToText(QWidget* control);

    // The column takes the grid's visible width that the other shown columns
    // (each with its grid line) leave, less 4 pixels, and at least minimum.
    static void FitColumn(TStringGrid* grid, int column, int minimum);

    // Selects the item at index, or none when the list has no such item (a
    // value the printer answered that no item stands for).
    static void SelectIndexOrNone(QComboBox* combo, int index);

    // Runs fit whenever the widget has been resized (a grid's viewport, say,
    // which changes size after the view has laid it out).
    static void OnResized(QWidget* widget, std::function<void()> fit);

    // The session, or an error when the view has none.
    TDeviceSession& Device() const;

    // The control's own Enabled setting, whatever its parents say.
    static bool IsEnabledFlag(const QWidget* control);

    virtual void ArrangeControls() = 0;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<QWidget> FControlParent;
};
