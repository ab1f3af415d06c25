#pragma once

#include "UI.Modal.h"

#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;

// A choice of one item from a list; a double-click on a row chooses it.
class TListBoxForm : public TModalForm
{
    Q_OBJECT
public:
    explicit TListBoxForm(QWidget* parent = nullptr);

    QString Prompt() const;
    void SetPrompt(const QString& prompt);
    QStringList Items() const;
    // Also shows every item without scrolling until VisibleItemsCount says
    // otherwise.
    void SetItems(const QStringList& items);
    int VisibleItemsCount() const { return FVisibleItems; }
    void SetVisibleItemsCount(int count) { FVisibleItems = count; }
    // The selected row, -1 for none.
    int Index() const;
    void SetIndex(int index);

    QLabel* const PromptLabel;
    QListWidget* const List;
    QPushButton* const OK;
    QPushButton* const Cancel;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ListDblClick();
    void FormShow();

    int FVisibleItems = 0;
};
