#pragma once

#include "Common.Conversions.h"

#include <QFrame>
#include <QPointer>

#include <array>

class QLabel;
class QToolButton;
class TDateTimeForm;

namespace DateTimeSelector {

// What a selector enters.
enum TDataType
{
    dtDate,
    dtTime,
    dtDateTime,
};

// The value of an empty or incomplete selector.
constexpr TDateTime EmptyDateTime = -1;

// The parts of a value, the time rounded to whole milliseconds; false (the
// parts untouched) for a value outside 0001-01-01 to 9999-12-31.
bool DecodeDateTime(
    TDateTime value, int& year, int& month, int& day, int& hour, int& minute, int& second, int& millisecond);

// Where the drop-down opens: below the selector, or above it when it would
// reach the bottom of the work area; then moved fully into the work area.
QPoint DropDownPosition(const QRect& selectorOnScreen, const QSize& dropDownSize, const QRect& workArea);

} // namespace DateTimeSelector

// The entry of a date, a time or both as a row of number fields filled from
// the keyboard, with a "..." button that drops down a calendar. The value -1
// stands for an empty or incomplete entry.
class TDateTimeSelector : public QFrame
{
    Q_OBJECT
public:
    explicit TDateTimeSelector(QWidget* owner = nullptr);
    ~TDateTimeSelector() override;

    bool CanBeEmpty() const { return FCanBeEmpty; }
    void SetCanBeEmpty(bool canBeEmpty) { FCanBeEmpty = canBeEmpty; }
    DateTimeSelector::TDataType DataType() const { return FDataType; }
    // Rebuilds the fields for the kind and keeps what the value holds of it.
    void SetDataType(DateTimeSelector::TDataType dataType);
    // The value of the fields, or -1 when one is empty or they make no valid
    // value.
    TDateTime DateTime() const;
    void SetDateTime(TDateTime value);
    void Clear();
    bool IsEmpty() const;

    // The fields' background; writing only re-applies the field colours.
    QColor Color() const;
    void SetColor(const QColor& color);

    // The shown fields in keyboard order, and each by name (nullptr when the
    // kind does not show it).
    int FieldCount() const;
    QLabel* Field(int position) const;
    QLabel* Year() const { return FFields[0]; }
    QLabel* Month() const { return FFields[1]; }
    QLabel* Day() const { return FFields[2]; }
    QLabel* Hour() const { return FFields[3]; }
    QLabel* Minute() const { return FFields[4]; }
    QLabel* Second() const { return FFields[5]; }
    int ActiveIndex() const { return FActiveIndex; }
    QToolButton* Button() const { return FButton; }
    TDateTimeForm* DropForm() const;

    // The standard size of the kind; a layout never makes the fields lower
    // than that.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // After every write of a field. The sender is the selector, or the
    // drop-down's pressed button (nullptr for the drop-down's own writes).
    void OnChange(QObject* sender);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum TFieldKind
    {
        fkYear,
        fkMonth,
        fkDay,
        fkHour,
        fkMinute,
        fkSecond,
    };

    void BuildFields();
    // The width the fields need in the font, for the kind: measured when
    // the kind or the font changes, since layouts ask for it often.
    void FitToFont();
    void LayoutFields();
    void ApplyFieldColors();
    TFieldKind KindAt(int position) const;
    void WriteField(TFieldKind kind, int value, QObject* sender);
    // The field's number, or -1 when it is empty or not a number.
    int FieldNumber(TFieldKind kind) const;
    void CommitActive();
    void MoveActive(int position);
    void TypeDigit(int digit);
    void Step(int delta);
    void ButtonClick();
    void OpenDropDown();
    void DropDownClosed();

    std::array<QLabel*, 6> FFields {};
    DateTimeSelector::TDataType FDataType = DateTimeSelector::dtDate;
    int FFittingWidth = 0;
    bool FCanBeEmpty = false;
    int FActiveIndex = 0;
    int FDigits = 0;
    QToolButton* FButton;
    QPointer<TDateTimeForm> FDropForm;
    qint64 FLastClose = -1; // monotonic milliseconds; -1: never closed
};
