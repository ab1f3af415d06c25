#pragma once

#include "Common.Conversions.h"
#include "DateTimeSelector.h"

#include <QWidget>

#include <functional>

class QLabel;
class QTabWidget;
class QToolButton;

// Called when the form sets one part of the value; -1 means the part was
// cleared. The sender is the pressed button, or nullptr when the form's
// value was set as a whole.
using TOnDataEnter = std::function<void(QObject* sender, int value)>;

// The calendar and clock that drops down from a date-time selector: pages of
// buttons for year, month, day, hour, minute and second. Every pick goes out
// at once through the enter events. It closes on OK, on Esc and when it
// loses the focus; a closed form deletes itself.
class TDateTimeForm : public QWidget
{
    Q_OBJECT
public:
    explicit TDateTimeForm(QWidget* owner = nullptr);

    DateTimeSelector::TDataType DataType() const { return FDataType; }
    void SetDataType(DateTimeSelector::TDataType dataType);
    // -1 while the parts do not make a valid value of the kind.
    TDateTime DateTime() const;
    void SetDateTime(TDateTime value);
    TDateTime MinDateTime() const { return FMin; }
    void SetMinDateTime(TDateTime value) { FMin = value; }
    TDateTime MaxDateTime() const { return FMax; }
    void SetMaxDateTime(TDateTime value) { FMax = value; }
    bool DataPanelVisible() const;
    void SetDataPanelVisible(bool visible);
    bool ClearVisible() const;
    void SetClearVisible(bool visible);

    TOnDataEnter OnYearEnter;
    TOnDataEnter OnMonthEnter;
    TOnDataEnter OnDayEnter;
    TOnDataEnter OnHourEnter;
    TOnDataEnter OnMinuteEnter;
    TOnDataEnter OnSecondEnter;

    // Parts of the value; -1 = not chosen.
    int Year = -1;
    int Month = -1;
    int Day = -1;
    int Hour = -1;
    int Minute = -1;
    int Second = -1;
    int Milisecond = 0;

    QWidget* const Panel;
    QLabel* const DataPanel;
    QWidget* const ToolBar;
    QToolButton* const OK;
    QToolButton* const SetNow;
    QToolButton* const SetMin;
    QToolButton* const SetMax;
    QToolButton* const Clear;
    QTabWidget* const Calendar;
    QWidget* const Years;
    QWidget* const Months;
    QWidget* const Days;
    QWidget* const Hours;
    QWidget* const Minutes;
    QWidget* const Seconds;

    void SetNowClick();
    void SetMinClick();
    void SetMaxClick();
    void ClearClick();
    void OKClick();

Q_SIGNALS:
    // The form is closing; it deletes itself afterwards.
    void Closed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    enum TPart
    {
        ptYear,
        ptMonth,
        ptDay,
        ptHour,
        ptMinute,
        ptSecond,
    };

    void BuildPages();
    QToolButton* AddPickButton(QWidget* page, TPart part, int tag, const QString& caption, const QRect& geometry);
    void BuildDaysPage();
    QSize PageClientSize() const;
    void Pick(QToolButton* button, TPart part, int value);
    void SetPart(TPart part, int value, QObject* sender);
    void MarkButtons();
    void MarkPage(QWidget* page, int value);
    void ShowPage(QWidget* page);
    void CalendarChange(int index);
    void RefreshDataPanel();
    bool DateValid() const;
    bool TimeValid() const;
    bool ValueValid() const;

    int DataPanelDefaultHeight = 33;
    int xMargin = 0;
    int yMargin = 0;
    TDateTime FMin;
    TDateTime FMax;
    DateTimeSelector::TDataType FDataType = DateTimeSelector::dtDate;
    bool FDataTypeSet = false;
    bool FPageChangeByCode = false;
    int FCurrentPage = 0;
    bool FClosing = false;
};
