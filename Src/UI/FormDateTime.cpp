/*
 * Shows a frameless drop-down with tab pages of buttons for picking a date, a time or both. Pick
 * stores a part through SetPart, which reports it to the owner's callback at once, then turns to
 * the next page or, after the last part, closes the form. OK and Esc therefore just close; nothing
 * is held back or undone. SetDateTime also goes through SetPart, so the callbacks must be set
 * before it for the owner to hear its values. The days page is rebuilt from Year and Month when it
 * is turned to; the other pages are built once.
 */
#include "FormDateTime.h"

#include "Common.Format.h"
#include "Translation.h"
#include "UI.Language.h"
#include "UI.MonospacedFont.h"

#include <QCloseEvent>
#include <QDate>
#include <QDateTime>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

using namespace DateTimeSelector;
using Common::Conversions::TryEncodeDate;
using Common::Conversions::TryEncodeTime;

namespace {

// Name of the property that holds a pick button's number; AddPickButton writes it and MarkPage
// compares it.
const char* const TagProperty = "Tag";

// Indexed by month - 1.
const char* const MonthCaptions[12] = {
    TRANSLATABLE("Styczeń"),
    TRANSLATABLE("Luty"),
    TRANSLATABLE("Marzec"),
    TRANSLATABLE("Kwiecień"),
    TRANSLATABLE("Maj"),
    TRANSLATABLE("Czerwiec"),
    TRANSLATABLE("Lipiec"),
    TRANSLATABLE("Sierpień"),
    TRANSLATABLE("Wrzesień"),
    TRANSLATABLE("Październik"),
    TRANSLATABLE("Listopad"),
    TRANSLATABLE("Grudzień"),
};

// Monday comes first, matching the columns that BuildDaysPage derives from QDate::dayOfWeek() - 1.
const char* const WeekdayCaptions[7] = {
    TRANSLATABLE("Pon."),
    TRANSLATABLE("Wto."),
    TRANSLATABLE("Śro."),
    TRANSLATABLE("Czw."),
    TRANSLATABLE("Pią."),
    TRANSLATABLE("Sob."),
    TRANSLATABLE("Nie."),
};

// These 35 years fill the 7 by 5 grid of BuildPages exactly. The constructor spells out the same
// limits again for FMin and FMax, so a change here must be made there and in the grid too.
constexpr int FirstYear = 2016;
constexpr int LastYear = 2050;

void Translate(QObject* component)
{
    UI::Language::TranslateComponent(component);
}

// Taking no focus, the button leaves the keyboard with the form, whose keyPressEvent handles Esc.
QToolButton* MakeToolButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

// The tabs are added before CalendarChange is connected, because adding the first one already
// signals a change of page. Translate runs last so that it meets the finished set of buttons.
TDateTimeForm::TDateTimeForm(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint)
    , Panel(new QWidget(this))
    , DataPanel(new QLabel(Panel))
    , ToolBar(new QWidget(Panel))
    , OK(MakeToolButton(ToolBar, "OK", QStringLiteral("OK")))
    , SetNow(MakeToolButton(ToolBar, "SetNow", QString::fromUtf8(TRANSLATABLE("Teraz"))))
    , SetMin(MakeToolButton(ToolBar, "SetMin", QString::fromUtf8(TRANSLATABLE("Min"))))
    , SetMax(MakeToolButton(ToolBar, "SetMax", QString::fromUtf8(TRANSLATABLE("Max"))))
    , Clear(MakeToolButton(ToolBar, "Clear", QString::fromUtf8(TRANSLATABLE("Wyzeruj"))))
    , Calendar(new QTabWidget(Panel))
    , Years(new QWidget)
    , Months(new QWidget)
    , Days(new QWidget)
    , Hours(new QWidget)
    , Minutes(new QWidget)
    , Seconds(new QWidget)
{
    setObjectName(QStringLiteral("DateTimeForm"));
    // Closing deletes the form, so an owner has to drop its pointer when Closed arrives.
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::StrongFocus);
    QFont formFont(QStringLiteral("MS Sans Serif"));
    formFont.setPixelSize(13);
    formFont.setBold(true);
    setFont(formFont);
    setFixedSize(413, 360);

    Panel->setGeometry(0, 0, 413, 360);
    DataPanel->setObjectName(QStringLiteral("DataPanel"));
    QFont dataFont = UI::MonospacedFont::Font(QStringLiteral("Lucida Console"));
    dataFont.setPixelSize(18);
    dataFont.setBold(true);
    DataPanel->setFont(dataFont);
    DataPanel->setText(QStringLiteral("DD-MM-RRRR"));
    DataPanel->setAlignment(Qt::AlignCenter);
    DataPanel->setGeometry(0, 0, 413, DataPanelDefaultHeight);
    ToolBar->setObjectName(QStringLiteral("ToolBar"));
    ToolBar->setGeometry(0, DataPanelDefaultHeight, 413, 41);
    int left = 0;
    for (QToolButton* button : { OK, SetNow, SetMin, SetMax, Clear }) {
        // Five buttons of 80 take 400 of the 413 pixels.
        button->setGeometry(left, 4, 80, 33);
        left += 80;
    }
    Calendar->setObjectName(QStringLiteral("Calendar"));
    Calendar->setFocusPolicy(Qt::NoFocus);
    // Six tabs share the fixed width without scroll arrows.
    QFont tabFont = formFont;
    tabFont.setBold(false);
    tabFont.setPixelSize(12);
    Calendar->tabBar()->setFont(tabFont);
    Calendar->setUsesScrollButtons(false);
    // The pages get the height left under the panel and the toolbar. SetDataPanelVisible later
    // moves the tab widget without resizing it, so the grids built here stay right.
    Calendar->setGeometry(0, DataPanelDefaultHeight + 41, 413, 360 - DataPanelDefaultHeight - 41);
    const struct
    {
        QWidget* Page;
        const char* Name;
        const char* Caption;
    } pages[] = {
        { Years, "Years", TRANSLATABLE("  Rok") },
        { Months, "Months", TRANSLATABLE(" Miesiąc") },
        { Days, "Days", TRANSLATABLE(" Dzień") },
        { Hours, "Hours", TRANSLATABLE(" Godzina") },
        { Minutes, "Minutes", TRANSLATABLE(" Minuta") },
        { Seconds, "Seconds", TRANSLATABLE(" Sekunda") },
    };
    for (const auto& page : pages) {
        page.Page->setObjectName(QString::fromLatin1(page.Name));
        Calendar->addTab(page.Page, QString::fromUtf8(page.Caption));
    }

    connect(OK, &QToolButton::clicked, this, &TDateTimeForm::OKClick);
    connect(SetNow, &QToolButton::clicked, this, &TDateTimeForm::SetNowClick);
    connect(SetMin, &QToolButton::clicked, this, &TDateTimeForm::SetMinClick);
    connect(SetMax, &QToolButton::clicked, this, &TDateTimeForm::SetMaxClick);
    connect(Clear, &QToolButton::clicked, this, &TDateTimeForm::ClearClick);
    connect(Calendar, &QTabWidget::currentChanged, this, &TDateTimeForm::CalendarChange);

    BuildPages();
    SetDataType(dtDateTime);
    // The Min and Max buttons put these two values in: the first moment of 2016 and the last
    // second of 2050.
    TryEncodeDate(2016, 1, 1, FMin);
    TDateTime maxDate = 0;
    TDateTime maxTime = 0;
    TryEncodeDate(2050, 12, 31, maxDate);
    TryEncodeTime(23, 59, 59, 0, maxTime);
    FMax = maxDate + maxTime;
    Translate(this);
}

// Worked out from the tab widget's fixed size, since the pages themselves need not be laid out yet
// when BuildPages runs in the constructor.
QSize TDateTimeForm::PageClientSize() const
{
    const int frame = Calendar->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, Calendar);
    return { Calendar->width() - 2 * frame, Calendar->height() - Calendar->tabBar()->sizeHint().height() - 2 * frame };
}

QToolButton* TDateTimeForm::AddPickButton(
    QWidget* page, TPart part, int tag, const QString& caption, const QRect& geometry)
{
    auto* button = new QToolButton(page);
    button->setText(caption);
    button->setProperty(TagProperty, tag);
    // A click on a checked button would uncheck it; Pick sets the marks again through MarkPage, so
    // the chosen button stays down.
    button->setCheckable(true);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setGeometry(geometry);
    // The number is bound into the handler, and the button goes along as the sender that the
    // owner's callback receives.
    connect(button, &QToolButton::clicked, this, [this, button, part, tag] { Pick(button, part, tag); });
    return button;
}

void TDateTimeForm::BuildPages()
{
    const QSize page = PageClientSize();
    // Seven columns of an eighth and five rows of a sixth leave one cell's worth of space each
    // way, which the margins share. The grids below reuse these margins.
    const int cellWidth = page.width() / 8;
    const int cellHeight = page.height() / 6;
    xMargin = (page.width() - 7 * cellWidth) / 2;
    yMargin = (page.height() - 5 * cellHeight) / 2;

    for (int year = FirstYear; year <= LastYear; ++year) {
        const int index = year - FirstYear;
        // 2024 has index 8 and lands in column 1 of row 1, both counted from 0.
        AddPickButton(Years, ptYear, year, QString::number(year),
            QRect(xMargin + index % 7 * cellWidth, yMargin + index / 7 * cellHeight, cellWidth, cellHeight));
    }
    // Fills a page row by row with count numbers from first upward; columns times rows must cover
    // count. Minute 37 in ten columns lands in column 7 of row 3.
    const auto grid
        = [&](QWidget* target, TPart part, int first, int count, int columns, int rows, const auto& caption) {
              const int width = (page.width() - 2 * xMargin) / columns;
              const int height = (page.height() - 2 * yMargin) / rows;
              for (int i = 0; i < count; ++i) {
                  AddPickButton(target, part, first + i, caption(first + i),
                      QRect(xMargin + i % columns * width, yMargin + i / columns * height, width, height));
              }
          };
    const auto twoDigits = [](int value) { return Common::Format(QStringLiteral("%.2d"), value); };
    grid(Months, ptMonth, 1, 12, 3, 4, [](int month) { return QString::fromUtf8(MonthCaptions[month - 1]); });
    grid(Hours, ptHour, 0, 24, 6, 4, twoDigits);
    grid(Minutes, ptMinute, 0, 60, 10, 6, twoDigits);
    grid(Seconds, ptSecond, 0, 60, 10, 6, twoDigits);
}

// Deletes the old day buttons at once, so it must not run from a day button's own click; Pick
// leads from a day to the hours page or closes.
void TDateTimeForm::BuildDaysPage()
{
    qDeleteAll(Days->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
    const QDate first(Year, Month, 1);
    // With no year or month chosen yet the page stays empty.
    if (!first.isValid())
        return;
    const int firstColumn = first.dayOfWeek() - 1; // Monday 0 ... Sunday 6
    const int dayCount = first.daysInMonth();
    // Adding 6 rounds up to whole weeks. September 2024 starts on a Sunday, so 6 + 30 + 6 = 42
    // gives 6 rows; February 2021 starts on a Monday, and 0 + 28 + 6 = 34 gives 4.
    const int rows = (firstColumn + dayCount + 6) / 7;
    const QSize page = PageClientSize();
    const int cellWidth = page.width() / 8;
    // One row more for the weekday names and one for the space above and below.
    const int cellHeight = page.height() / (rows + 2);
    const int left = (page.width() - 7 * cellWidth) / 2;
    const int top = (page.height() - (rows + 1) * cellHeight) / 2;
    for (int column = 0; column < 7; ++column) {
        auto* header = new QLabel(QString::fromUtf8(WeekdayCaptions[column]), Days);
        header->setAlignment(Qt::AlignCenter);
        header->setFrameShape(QFrame::Panel);
        header->setFrameShadow(QFrame::Raised);
        header->setAutoFillBackground(true);
        header->setBackgroundRole(QPalette::Button);
        // One pixel wider than its column, so that neighbouring frames overlap.
        header->setGeometry(left + column * cellWidth, top, cellWidth + 1, cellHeight);
        header->show();
    }
    for (int day = 1; day <= dayCount; ++day) {
        // In September 2024 day 1 is cell 6, the last column of the first week, and day 2 is cell
        // 7, the first column of the next.
        const int cell = firstColumn + day - 1;
        QToolButton* button = AddPickButton(Days, ptDay, day, QString::number(day),
            QRect(left + cell % 7 * cellWidth, top + (1 + cell / 7) * cellHeight, cellWidth, cellHeight));
        button->show();
    }
    Translate(Days);
    // A Day kept from a longer month, such as 31 in a 30-day month, matches no button, and the
    // value stays invalid until another day is picked.
    MarkPage(Days, Day);
}

// Hidden tabs take their parts out of the check in ValueValid, but the parts themselves are kept.
// OK is not updated here; SetDateTime, called afterwards, does that.
void TDateTimeForm::SetDataType(TDataType dataType)
{
    FDataType = dataType;
    const bool hasDate = dataType != dtTime;
    const bool hasTime = dataType != dtDate;
    for (QWidget* page : { Years, Months, Days })
        Calendar->setTabVisible(Calendar->indexOf(page), hasDate);
    for (QWidget* page : { Hours, Minutes, Seconds })
        Calendar->setTabVisible(Calendar->indexOf(page), hasTime);
    SetNow->setText(QString::fromUtf8(dataType == dtDate ? TRANSLATABLE("Dzisiaj") : TRANSLATABLE("Teraz")));
    // The caption has just been set back to its Polish text, so it needs translating again.
    Translate(SetNow);
    // Comes after the tabs are switched, so the form ends on a page that the kind has.
    ShowPage(dataType == dtTime ? Hours : Years);
    RefreshDataPanel();
}

bool TDateTimeForm::DateValid() const
{
    return Year > 0 && Month > 0 && Day > 0 && QDate::isValid(Year, Month, Day);
}

// Zero is a valid hour, minute and second, so an unset part is recognised by -1; the date parts
// need to be above 0.
bool TDateTimeForm::TimeValid() const
{
    return Hour >= 0 && Hour <= 23 && Minute >= 0 && Minute <= 59 && Second >= 0 && Second <= 59;
}

// The half that the kind does not show is not checked: a date is whole even with Hour at -1.
bool TDateTimeForm::ValueValid() const
{
    return (FDataType == dtTime || DateValid()) && (FDataType == dtDate || TimeValid());
}

TDateTime TDateTimeForm::DateTime() const
{
    if (!ValueValid())
        return EmptyDateTime;
    TDateTime date = 0;
    TDateTime time = 0;
    if (FDataType != dtTime)
        TryEncodeDate(Year, Month, Day, date);
    if (FDataType != dtDate)
        TryEncodeTime(Hour, Minute, Second, Milisecond, time);
    return date + time;
}

// All six parts are set and reported, shown or not, with nullptr as the sender because no button
// was pressed. A value that cannot be decoded leaves them at -1, the same as EmptyDateTime.
void TDateTimeForm::SetDateTime(TDateTime value)
{
    int parts[6] = { -1, -1, -1, -1, -1, -1 };
    if (value != EmptyDateTime) {
        int millisecond = 0;
        DecodeDateTime(value, parts[0], parts[1], parts[2], parts[3], parts[4], parts[5], millisecond);
    }
    for (int part = ptYear; part <= ptSecond; ++part)
        SetPart(TPart(part), parts[part], nullptr);
    MarkButtons();
    RefreshDataPanel();
    OK->setEnabled(ValueValid());
}

// The arrays follow the order of TPart from ptYear to ptSecond and must stay in step with it. The
// field is stored before the callback runs, so a handler that reads the form gets the new value.
void TDateTimeForm::SetPart(TPart part, int value, QObject* sender)
{
    int* const fields[6] = { &Year, &Month, &Day, &Hour, &Minute, &Second };
    const TOnDataEnter* const events[6]
        = { &OnYearEnter, &OnMonthEnter, &OnDayEnter, &OnHourEnter, &OnMinuteEnter, &OnSecondEnter };
    *fields[part] = value;
    // An unset callback is skipped; calling an empty std::function would throw.
    if (*events[part])
        (*events[part])(sender, value);
}

// A value without a button, such as -1 for an unset part or a year beyond 2050, leaves the whole
// page unmarked.
void TDateTimeForm::MarkPage(QWidget* page, int value)
{
    for (QToolButton* button : page->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly))
        button->setChecked(button->property(TagProperty).toInt() == value);
}

void TDateTimeForm::MarkButtons()
{
    MarkPage(Years, Year);
    MarkPage(Months, Month);
    MarkPage(Days, Day);
    MarkPage(Hours, Hour);
    MarkPage(Minutes, Minute);
    MarkPage(Seconds, Second);
}

void TDateTimeForm::ShowPage(QWidget* page)
{
    // Changing the page signals CalendarChange at once; the flag tells it that the code and not
    // the user is turning, which is allowed while the value is still incomplete.
    FPageChangeByCode = true;
    Calendar->setCurrentWidget(page);
    FPageChangeByCode = false;
    // Remembered as the page to return to when CalendarChange refuses a switch.
    FCurrentPage = Calendar->currentIndex();
    if (page == Days)
        BuildDaysPage();
}

void TDateTimeForm::CalendarChange(int index)
{
    if (FPageChangeByCode)
        return;
    // The user may switch pages by their tabs only while the value is whole.
    if (!ValueValid()) {
        FPageChangeByCode = true;
        // The tab widget has already turned, so the refusal turns it back. The flag stops that
        // step from entering this handler again.
        Calendar->setCurrentIndex(FCurrentPage);
        FPageChangeByCode = false;
        return;
    }
    FCurrentPage = index;
    if (Calendar->widget(index) == Days)
        BuildDaysPage();
}

// Leads through the parts in order: a date goes from year to month to day and closes, a date with
// time goes on from day through hour and minute to second. The owner has each part before the page
// turns.
void TDateTimeForm::Pick(QToolButton* button, TPart part, int value)
{
    SetPart(part, value, button);
    QWidget* page = button->parentWidget();
    MarkPage(page, value);
    RefreshDataPanel();
    OK->setEnabled(ValueValid());
    switch (part) {
    case ptYear:
        ShowPage(Months);
        MarkPage(Months, Month);
        break;
    case ptMonth:
        ShowPage(Days);
        break;
    case ptDay:
        // An incomplete date keeps the form on this page.
        if (DateValid()) {
            if (FDataType == dtDate)
                close();
            else if (FDataType == dtDateTime)
                ShowPage(Hours);
        }
        break;
    case ptHour:
        ShowPage(Minutes);
        break;
    case ptMinute:
        ShowPage(Seconds);
        break;
    case ptSecond:
        // For a date with time the date must hold as well, or the form stays open after the second
        // is picked.
        if (TimeValid() && (FDataType != dtDateTime || DateValid()))
            close();
        break;
    }
}

// Unset parts show as letters, so with only the year 2024 chosen a date reads DD-MM-2024. The text
// is kept up to date even while the panel has no height.
void TDateTimeForm::RefreshDataPanel()
{
    const auto part = [](int value, int width, bool set, const char* placeholder) {
        return set ? Common::Format(width == 4 ? QStringLiteral("%.4d") : QStringLiteral("%.2d"), value)
                   : QString::fromLatin1(placeholder);
    };
    const QString date = part(Day, 2, Day > 0, "DD") + QLatin1Char('-') + part(Month, 2, Month > 0, "MM")
        + QLatin1Char('-') + part(Year, 4, Year > 0, "RRRR");
    const QString time = part(Hour, 2, Hour >= 0, "GG") + QLatin1Char(':') + part(Minute, 2, Minute >= 0, "MM")
        + QLatin1Char(':') + part(Second, 2, Second >= 0, "SS");
    switch (FDataType) {
    case dtDate:
        DataPanel->setText(date);
        break;
    case dtTime:
        DataPanel->setText(time);
        break;
    case dtDateTime:
        DataPanel->setText(date + QLatin1Char(' ') + time);
        break;
    }
    QPalette colors = DataPanel->palette();
    // The normal colour comes from the form's palette, because the panel's own may still hold the
    // dark red of an invalid value.
    colors.setColor(QPalette::WindowText, ValueValid() ? palette().color(QPalette::WindowText) : QColor(128, 0, 0));
    DataPanel->setPalette(colors);
}

// The panel's height serves as the state; there is no separate flag.
bool TDateTimeForm::DataPanelVisible() const
{
    return DataPanel->height() > 0;
}

void TDateTimeForm::SetDataPanelVisible(bool visible)
{
    // Without this a repeated call would shift the toolbar and the calendar a second time.
    if (visible == DataPanelVisible())
        return;
    const int shift = visible ? DataPanelDefaultHeight : -DataPanelDefaultHeight;
    DataPanel->resize(DataPanel->width(), visible ? DataPanelDefaultHeight : 0);
    ToolBar->move(0, ToolBar->y() + shift);
    Calendar->move(0, Calendar->y() + shift);
    setFixedSize(width(), height() + shift);
    // Follows setFixedSize because it copies the form's new size.
    Panel->resize(size());
}

bool TDateTimeForm::ClearVisible() const
{
    // isHidden() answers correctly before the form is shown, when isVisible() would be false for
    // every button.
    return !Clear->isHidden();
}

void TDateTimeForm::SetClearVisible(bool visible)
{
    Clear->setVisible(visible);
}

void TDateTimeForm::SetNowClick()
{
    // A single reading supplies both halves, so a change of day between two readings cannot pair
    // the old date with the new time.
    const QDateTime now = QDateTime::currentDateTime();
    TDateTime date = 0;
    TDateTime time = 0;
    TryEncodeDate(now.date().year(), now.date().month(), now.date().day(), date);
    TryEncodeTime(now.time().hour(), now.time().minute(), now.time().second(), 0, time);
    SetDateTime(date + time);
}

void TDateTimeForm::SetMinClick()
{
    SetDateTime(FMin);
}

void TDateTimeForm::SetMaxClick()
{
    SetDateTime(FMax);
}

// Unlike SetDateTime with -1 it names the Clear button as the sender and returns to the first
// page, where picking has to start since the tabs are locked while the value is incomplete.
void TDateTimeForm::ClearClick()
{
    for (int part = ptYear; part <= ptSecond; ++part)
        SetPart(TPart(part), -1, Clear);
    MarkButtons();
    ShowPage(FDataType == dtTime ? Hours : Years);
    RefreshDataPanel();
    // With the parts at -1 the value is invalid for all three kinds.
    OK->setEnabled(false);
}

void TDateTimeForm::OKClick()
{
    close();
}

void TDateTimeForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // Clicking a disabled button does nothing, so the form can still be open after this line.
        // Esc keeps the parts picked so far, as they have already been reported.
        OK->click();
        // A disabled OK still lets Esc close the drop-down.
        if (isVisible())
            close();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Emits Closed while the form still exists. FClosing limits it to one signal and also tells
// changeEvent that a close is under way, so the loss of activation this brings does not ask for
// another.
void TDateTimeForm::closeEvent(QCloseEvent* event)
{
    if (!FClosing) {
        FClosing = true;
        Q_EMIT Closed();
    }
    QWidget::closeEvent(event);
}

void TDateTimeForm::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Losing the focus to another window closes the drop-down.
    if (event->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow() && !FClosing)
        close();
}
