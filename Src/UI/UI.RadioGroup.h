#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QGridLayout;

// A titled group of radio buttons chosen by index, laid out in columns; the
// views keep its item index in their state.
class TRadioGroup : public QGroupBox
{
    Q_OBJECT
public:
    explicit TRadioGroup(QWidget* owner = nullptr);

    // The class name that settings keys and recordings carry.
    static QString ClassName() { return QStringLiteral("TRadioGroup"); }

    // Replaces the buttons; no item is chosen afterwards.
    void SetItems(const QStringList& items);
    QStringList Items() const;
    int Count() const;

    // -1 when no item is chosen. An index outside the items chooses none.
    int ItemIndex() const;
    void SetItemIndex(int index);

    int Columns() const { return FColumns; }
    void SetColumns(int columns);

Q_SIGNALS:
    // The user chose an item (not sent for SetItemIndex).
    void OnClick();

private:
    void Relayout();

    QButtonGroup* FButtons;
    QGridLayout* FLayout;
    int FColumns = 1;
};
