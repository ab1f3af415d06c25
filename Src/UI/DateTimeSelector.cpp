/*
 * Lets the user enter a date, a time or both in a row of labels that act as number fields. The
 * label texts are the stored value: WriteField and TypeDigit put numbers in, FieldNumber reads
 * them back, and DateTime joins them or returns -1. Key, mouse and focus events move FActiveIndex,
 * the field that takes the digits, and CommitActive brings its number into range before the user
 * moves on. The button opens a calendar form whose callbacks end in WriteField too, so its picks
 * arrive part by part while it is open.
 */
#include "DateTimeSelector.h"

#include "Common.Format.h"
#include "FormDateTime.h"
#include "Translation.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QScreen>
#include <QToolButton>

#include <cmath>

namespace DateTimeSelector {

bool DecodeDateTime(
    TDateTime value, int& year, int& month, int& day, int& hour, int& minute, int& second, int& millisecond)
{
    QDate date;
    int msecOfDay = 0;
    // The outputs are written only after this succeeds; SetDateTime presets its parts to -1 and
    // relies on that.
    if (!Common::Conversions::DecodeDateTime(value, date, msecOfDay))
        return false;
    year = date.year();
    month = date.month();
    day = date.day();
    // Whole-number division splits the day: 49530500 gives hour 13, minute 825 % 60 = 45, second
    // 49530 % 60 = 30 and millisecond 500.
    hour = msecOfDay / 3600000;
    minute = msecOfDay / 60000 % 60;
    second = msecOfDay / 1000 % 60;
    millisecond = msecOfDay % 1000;
    return true;
}

QPoint DropDownPosition(const QRect& selectorOnScreen, const QSize& dropDownSize, const QRect& workArea)
{
    int left = selectorOnScreen.left();
    // QRect's bottom() and right() name the last pixel inside, hence the + 1 here and below: a
    // selector at y 100, 24 high, has bottom() 123 and the drop-down starts at 124.
    int top = selectorOnScreen.bottom() + 1;
    if (top + dropDownSize.height() > workArea.bottom() + 1)
        top = selectorOnScreen.top() - dropDownSize.height();
    // The outer qMax has the last word, so a form larger than the work area keeps its left and top
    // edges in view.
    left = qMax(workArea.left(), qMin(left, workArea.right() + 1 - dropDownSize.width()));
    top = qMax(workArea.top(), qMin(top, workArea.bottom() + 1 - dropDownSize.height()));
    return { left, top };
}

} // namespace DateTimeSelector

using namespace DateTimeSelector;
using Common::Conversions::TryEncodeDate;
using Common::Conversions::TryEncodeTime;

namespace {

// Min and Max are inclusive. CommitActive clamps to them, Step wraps between them, and TypeDigit
// uses Max and Digits to tell when a number is complete. The day allows 31 in any month; DateTime
// rejects 31 February.
struct TFieldRule
{
    int Min;
    int Max;
    int Digits;
};

// Year, month, day, hour, minute, second.
constexpr TFieldRule FieldRules[6]
    = { { 2000, 2099, 4 }, { 1, 12, 2 }, { 1, 31, 2 }, { 0, 23, 2 }, { 0, 59, 2 }, { 0, 59, 2 } };

constexpr int StandardHeight = 24;

// Widths of the kinds as the selector is made: what the field scale and a
// caller-kept width are measured against.
int StandardWidth(TDataType dataType)
{
    switch (dataType) {
    case dtDate:
        return 113;
    case dtTime:
        return 97;
    case dtDateTime:
        return 214;
    }
    return 113;
}

// Kinds index arrays of six, the date parts at 0 to 2 and the time parts at 3 to 5, so position 1
// of a time selector is kind 4, the minute.
int FirstKind(TDataType dataType)
{
    return dataType == dtTime ? 3 : 0;
}

int KindCount(TDataType dataType)
{
    return dataType == dtDateTime ? 6 : 3;
}

struct TFieldPlace
{
    int Left;
    int Width;
};

// The fields of the kind across a selector of the width: the year field
// 49 and the others 33 of the kind's standard width, scaled to the width
// less the button's room; each overlaps the one before by a pixel, the
// time stands 4 pixels right of the date, and the last field of each group
// ends within the room.
std::array<TFieldPlace, 6> FieldPlaces(TDataType dataType, int width)
{
    std::array<TFieldPlace, 6> places {};
    // The 37 pixels are the 32 that LayoutFields counts from the right edge for the button and a
    // gap of 5. qMax keeps the scale above zero in a very narrow selector.
    const int available = qMax(1, width - 37);
    // A date at its standard 113 has 76 pixels and a scale of about 0.67: the year gets 33, month
    // and day 22, at lefts 0, 32 and 53.
    const double scale = double(available) / StandardWidth(dataType);
    const int yearWidth = int(std::lround(49 * scale));
    const int otherWidth = int(std::lround(33 * scale));
    int left = 0;
    for (int position = 0; position < KindCount(dataType); ++position) {
        const int kind = FirstKind(dataType) + position;
        int fieldWidth = kind == 0 ? yearWidth : otherWidth;
        // Rounding could push the last field past the room, so it is cut to what is left, down to
        // 0.
        if (kind == 2 || kind == 5)
            fieldWidth = qMax(0, qMin(fieldWidth, available - left));
        places[kind] = { left, fieldWidth };
        left = kind == 2 && dataType == dtDateTime ? left + fieldWidth + 4 : left + fieldWidth - 1;
    }
    return places;
}

// A field's box and the room at either side of its digits, as an edit
// keeps it.
constexpr int FieldFrame = 1;
constexpr int FieldTextMargin = 2;

// The width of a field that shows its widest number clear of its box.
int FieldNeed(const QFontMetrics& metrics, int kind)
{
    int widest = 0;
    // Digits may differ in width in a proportional font, so the widest one is assumed in every
    // place of the number.
    for (char digit = '0'; digit <= '9'; ++digit)
        widest = qMax(widest, metrics.horizontalAdvance(QString(kind == 0 ? 4 : 2, QLatin1Char(digit))));
    return widest + 2 * (FieldFrame + FieldTextMargin);
}

// The least width, from the kind's standard width up, whose fields show
// their widest numbers in the font; at most three standard widths.
int FittingWidth(TDataType dataType, const QFont& font)
{
    const QFontMetrics metrics(font);
    std::array<int, 6> needs {};
    for (int position = 0; position < KindCount(dataType); ++position)
        needs[FirstKind(dataType) + position] = FieldNeed(metrics, FirstKind(dataType) + position);
    const int standard = StandardWidth(dataType);
    // Trying one pixel more at a time through FieldPlaces itself lets its rounding and the cut of
    // the last field count in the test.
    for (int width = standard; width < 3 * standard; ++width) {
        const std::array<TFieldPlace, 6> places = FieldPlaces(dataType, width);
        bool fits = true;
        for (int position = 0; position < KindCount(dataType) && fits; ++position) {
            const int kind = FirstKind(dataType) + position;
            fits = places[kind].Width >= needs[kind];
        }
        if (fits)
            return width;
    }
    return 3 * standard;
}

// One clock serves all selectors and starts on first use. It counts elapsed time and not the time
// of day, so setting the system clock does not disturb the reopen block.
QElapsedTimer& Clock()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return clock;
}

// The drop-down does not open again this soon after it closed: the click
// that closed it by taking the focus away must not reopen it.
constexpr qint64 ReopenBlockMs = 300;

} // namespace

// The order matters: FitToFont sets the width that resize uses, and the labels must exist before
// SetDateTime, since WriteField skips a kind without one.
TDateTimeSelector::TDateTimeSelector(QWidget* owner)
    : QFrame(owner)
    , FButton(new QToolButton(this))
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    FButton->setObjectName(QStringLiteral("Button"));
    // The button takes no focus, so clicking it leaves the keyboard with the fields.
    FButton->setFocusPolicy(Qt::NoFocus);
    FButton->setToolTip(QString::fromUtf8(TRANSLATABLE("Kalendarz (otwórz/zamknij)")));
    FButton->setText(QStringLiteral("..."));
    FButton->setAutoRaise(true);
    connect(FButton, &QToolButton::clicked, this, &TDateTimeSelector::ButtonClick);
    // The standard width, or wider where the font's digits need it; a view
    // that sets a width gets at least that.
    FitToFont();
    resize(FFittingWidth, StandardHeight);
    // A layout gives it the width its fields need: stretched further, a
    // row of numbers no longer reads as one value.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    BuildFields();
    TDateTime start = 0;
    TryEncodeDate(2016, 1, 1, start);
    SetDateTime(start);
}

TDateTimeForm* TDateTimeSelector::DropForm() const
{
    return FDropForm;
}

QSize TDateTimeSelector::sizeHint() const
{
    return QSize(FFittingWidth, StandardHeight);
}

QSize TDateTimeSelector::minimumSizeHint() const
{
    return sizeHint();
}

// Cutting the connection keeps Closed from calling DropDownClosed on a selector that is being
// destroyed.
TDateTimeSelector::~TDateTimeSelector()
{
    // An open drop-down is a child of this selector; it goes with it.
    if (FDropForm)
        FDropForm->disconnect(this);
}

// The old labels are deleted, so pointers taken from Field, Year and the like do not outlive a
// change of kind. Kinds not shown stay nullptr, which WriteField and FieldNumber test for.
void TDateTimeSelector::BuildFields()
{
    for (QLabel*& field : FFields) {
        delete field;
        field = nullptr;
    }
    static const char* const Names[6] = { "Year", "Month", "Day", "Hour", "Minute", "Second" };
    for (int position = 0; position < KindCount(FDataType); ++position) {
        const int kind = FirstKind(FDataType) + position;
        auto* field = new QLabel(this);
        field->setObjectName(QString::fromLatin1(Names[kind]));
        field->setFrameShape(QFrame::Box);
        field->setFrameShadow(QFrame::Plain);
        field->setAlignment(Qt::AlignCenter);
        field->setAutoFillBackground(true);
        // Presses land on the label and not on the selector; the filter brings them to
        // eventFilter.
        field->installEventFilter(this);
        // A child added to a visible parent stays hidden until shown, which matters when
        // SetDataType rebuilds the row.
        field->show();
        FFields[kind] = field;
    }
    FButton->raise();
}

int TDateTimeSelector::FieldCount() const
{
    return KindCount(FDataType);
}

QLabel* TDateTimeSelector::Field(int position) const
{
    if (position < 0 || position >= FieldCount())
        return nullptr;
    return FFields[FirstKind(FDataType) + position];
}

// Does no range check: the position must lie between 0 and FieldCount() - 1.
TDateTimeSelector::TFieldKind TDateTimeSelector::KindAt(int position) const
{
    return TFieldKind(FirstKind(FDataType) + position);
}

void TDateTimeSelector::SetDataType(TDataType dataType)
{
    if (dataType == FDataType)
        return;
    // Read before FDataType changes, because DateTime chooses its fields by the kind.
    const TDateTime value = DateTime();
    // A selector at its fitted width follows the new kind; one that a view made wider keeps its
    // width unless the new minimum exceeds it.
    const bool standardWidth = width() == FFittingWidth;
    FDataType = dataType;
    BuildFields();
    // The new kind may have fewer fields, so an old index such as 5 could point past the end.
    FActiveIndex = 0;
    FDigits = 0;
    FitToFont();
    if (standardWidth)
        resize(FFittingWidth, height());
    // The width may not have changed, and then no resize event would place the new labels.
    LayoutFields();
    ApplyFieldColors();
    SetDateTime(value);
}

// One empty field makes the whole value -1, and so do numbers that form no date, such as day 31 of
// month 2. The half the kind lacks adds 0 to the sum.
TDateTime TDateTimeSelector::DateTime() const
{
    int numbers[6] = { 0, 0, 0, 0, 0, 0 };
    for (int position = 0; position < FieldCount(); ++position) {
        const int number = FieldNumber(KindAt(position));
        if (number < 0)
            return EmptyDateTime;
        numbers[KindAt(position)] = number;
    }
    TDateTime date = 0;
    TDateTime time = 0;
    if (FDataType != dtTime && !TryEncodeDate(numbers[fkYear], numbers[fkMonth], numbers[fkDay], date))
        return EmptyDateTime;
    if (FDataType != dtDate && !TryEncodeTime(numbers[fkHour], numbers[fkMinute], numbers[fkSecond], 0, time))
        return EmptyDateTime;
    return date + time;
}

// A value that cannot be decoded leaves the parts at -1 and empties the fields, as EmptyDateTime
// does. OnChange follows each single write, so a listener that reads DateTime in between can meet
// a mix of old and new parts.
void TDateTimeSelector::SetDateTime(TDateTime value)
{
    const bool empty = value == EmptyDateTime;
    int parts[6] = { -1, -1, -1, -1, -1, -1 };
    if (!empty) {
        int millisecond = 0;
        DecodeDateTime(value, parts[0], parts[1], parts[2], parts[3], parts[4], parts[5], millisecond);
    }
    for (int position = 0; position < FieldCount(); ++position)
        WriteField(KindAt(position), parts[KindAt(position)], this);
}

void TDateTimeSelector::Clear()
{
    SetDateTime(EmptyDateTime);
}

// Also true for a partly filled entry or an impossible date, since DateTime returns -1 for those
// too.
bool TDateTimeSelector::IsEmpty() const
{
    return DateTime() == EmptyDateTime;
}

QColor TDateTimeSelector::Color() const
{
    return palette().color(QPalette::Base);
}

void TDateTimeSelector::SetColor(const QColor&)
{
    ApplyFieldColors();
}

void TDateTimeSelector::WriteField(TFieldKind kind, int value, QObject* sender)
{
    QLabel* field = FFields[kind];
    // The drop-down reports all six parts whatever the kind; a part without a label is dropped
    // here and raises no OnChange.
    if (!field)
        return;
    // The text stays empty for a negative value, and for 0 in a year, month or day. In the time
    // fields 0 is a real number and shows as 00.
    QString text;
    if (kind == fkYear) {
        if (value > 0)
            text = Common::Format(QStringLiteral("%.4d"), value);
    } else if (kind <= fkDay ? value > 0 : value >= 0) {
        text = Common::Format(QStringLiteral("%.2d"), value);
    }
    field->setText(text);
    Q_EMIT OnChange(sender);
}

int TDateTimeSelector::FieldNumber(TFieldKind kind) const
{
    const QLabel* field = FFields[kind];
    if (!field)
        return -1;
    bool isNumber = false;
    const int number = field->text().toInt(&isNumber);
    return isNumber && number >= 0 ? number : -1;
}

void TDateTimeSelector::CommitActive()
{
    FDigits = 0;
    if (FActiveIndex < 0 || FActiveIndex >= FieldCount())
        return;
    const TFieldKind kind = KindAt(FActiveIndex);
    const TFieldRule& rule = FieldRules[kind];
    const int number = FieldNumber(kind);
    // An empty field takes its minimum, so walking through an empty date fills in 2000, 01 and 01.
    // The write also pads a typed 5 to 05, and it raises OnChange even if the number stays the
    // same.
    WriteField(kind, number < 0 ? rule.Min : qBound(rule.Min, number, rule.Max), this);
}

// Stops at the first and last field instead of wrapping. It does not commit, so callers run
// CommitActive first, while FActiveIndex still names the field being left.
void TDateTimeSelector::MoveActive(int position)
{
    FActiveIndex = qBound(0, position, FieldCount() - 1);
    FDigits = 0;
    ApplyFieldColors();
}

void TDateTimeSelector::TypeDigit(int digit)
{
    const TFieldKind kind = KindAt(FActiveIndex);
    const TFieldRule& rule = FieldRules[kind];
    int number = digit;
    // FDigits counts the digits typed since the field was entered or committed; at 0 the digit
    // replaces the old number instead of extending it.
    if (FDigits > 0) {
        const int current = qMax(0, FieldNumber(kind));
        number = current * 10 + digit;
        // 15 is no month, so 1 followed by 5 starts over with the 5.
        if (number > rule.Max)
            number = digit;
    }
    ++FDigits;
    FFields[kind]->setText(QString::number(number));
    // Listeners hear of each digit before the clamp, so the year field may hold 20 at this point.
    Q_EMIT OnChange(this);
    // The field is complete when its digits are used up or one more could not fit: month 5 moves
    // on at once, as 50 is above 12, while 1 waits for a second digit. On the last field the index
    // stays, and the next digit starts a new number.
    if (FDigits >= rule.Digits || number * 10 > rule.Max) {
        CommitActive();
        if (FActiveIndex + 1 < FieldCount())
            MoveActive(FActiveIndex + 1);
    }
}

// Wraps within the field and carries nothing to its neighbours: month 12 plus 1 becomes 1 and the
// year is unchanged. An empty field counts from its minimum, so on an empty month Up gives 2 and
// Down gives 12.
void TDateTimeSelector::Step(int delta)
{
    const TFieldKind kind = KindAt(FActiveIndex);
    const TFieldRule& rule = FieldRules[kind];
    const int number = FieldNumber(kind);
    int next = (number < 0 ? rule.Min : number) + delta;
    if (next > rule.Max)
        next = rule.Min;
    else if (next < rule.Min)
        next = rule.Max;
    FDigits = 0;
    WriteField(kind, next, this);
}

// Tab is caught here because QWidget::event turns it into a focus change before keyPressEvent
// could use it.
bool TDateTimeSelector::event(QEvent* event)
{
    // Tab walks the fields first and leaves the control only from the last
    // (Shift+Tab: the first) field.
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool backwards
            = key->key() == Qt::Key_Backtab || (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier));
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
                return QFrame::event(event);
            const int target = FActiveIndex + (backwards ? -1 : 1);
            if (target >= 0 && target < FieldCount()) {
                CommitActive();
                MoveActive(target);
                return true;
            }
            // No CommitActive is needed on this path: focusOutEvent does it when the focus leaves.
            focusNextPrevChild(!backwards);
            return true;
        }
    }
    return QFrame::event(event);
}

void TDateTimeSelector::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
        CommitActive();
        MoveActive(FActiveIndex + (event->key() == Qt::Key_Left ? -1 : 1));
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
        Step(event->key() == Qt::Key_Up ? 1 : -1);
        return;
    default:
        break;
    }
    const QString typed = event->text();
    // The comparison with 0 to 9 keeps out digits of other scripts, for which the subtraction
    // below would give a wrong number.
    if (typed.size() == 1 && typed.at(0) >= QLatin1Char('0') && typed.at(0) <= QLatin1Char('9')
        && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        TypeDigit(typed.at(0).unicode() - '0');
        return;
    }
    QFrame::keyPressEvent(event);
}

// Entry starts at the first field however the focus came, with Shift+Tab as well.
void TDateTimeSelector::focusInEvent(QFocusEvent* event)
{
    QFrame::focusInEvent(event);
    FActiveIndex = 0;
    FDigits = 0;
    ApplyFieldColors();
}

// The commit fills or clamps a half-typed field, and the colours are redone because hasFocus() is
// now false and no field may stay highlighted.
void TDateTimeSelector::focusOutEvent(QFocusEvent* event)
{
    QFrame::focusOutEvent(event);
    CommitActive();
    ApplyFieldColors();
}

bool TDateTimeSelector::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        for (int position = 0; position < FieldCount(); ++position) {
            if (watched != Field(position))
                continue;
            // The focus comes first because focusInEvent resets the active field to 0; done after
            // MoveActive, it would undo the choice of the clicked field.
            if (focusPolicy() != Qt::NoFocus && isEnabled())
                setFocus(Qt::MouseFocusReason);
            CommitActive();
            MoveActive(position);
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

void TDateTimeSelector::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    LayoutFields();
}

void TDateTimeSelector::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    // The labels carry their own palette and font, copied by ApplyFieldColors, so a change on the
    // selector has to be copied again.
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::PaletteChange
        || event->type() == QEvent::FontChange)
        ApplyFieldColors();
    if (event->type() == QEvent::FontChange)
        FitToFont();
}

// Raising the minimum also widens a selector that has become too narrow, which lays out the fields
// through resizeEvent.
void TDateTimeSelector::FitToFont()
{
    FFittingWidth = FittingWidth(FDataType, font());
    setMinimumWidth(FFittingWidth);
}

void TDateTimeSelector::LayoutFields()
{
    const std::array<TFieldPlace, 6> places = FieldPlaces(FDataType, width());
    for (int position = 0; position < FieldCount(); ++position) {
        const TFieldKind kind = KindAt(position);
        FFields[kind]->setGeometry(places[kind].Left, 0, places[kind].Width, height());
    }
    FButton->setGeometry(width() - 32, 0, 27, height());
}

// A label paints with Window and WindowText, so the selector's Base and Text, or the highlight
// pair for the active field, are mapped onto those two roles.
void TDateTimeSelector::ApplyFieldColors()
{
    const bool focused = hasFocus();
    for (int position = 0; position < FieldCount(); ++position) {
        QLabel* field = Field(position);
        QPalette colors = palette();
        if (focused && position == FActiveIndex) {
            colors.setColor(QPalette::Window, palette().color(QPalette::Highlight));
            colors.setColor(QPalette::WindowText, palette().color(QPalette::HighlightedText));
        } else {
            colors.setColor(
                QPalette::Window, palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Base));
            colors.setColor(QPalette::WindowText, palette().color(QPalette::Text));
        }
        field->setPalette(colors);
        field->setFont(font());
    }
}

void TDateTimeSelector::ButtonClick()
{
    if (FDropForm) {
        FDropForm->close();
        return;
    }
    // Clicking the button while the form is open deactivates the form, which closes itself before
    // the click arrives. With a close at 5000 and a click at 5120, the 120 ms are under the limit
    // and the form stays closed.
    if (FLastClose >= 0 && Clock().elapsed() - FLastClose < ReopenBlockMs)
        return;
    OpenDropDown();
}

// The form is a child of the selector but deletes itself on closing, so FDropForm is valid for one
// opening. Its kind and size must be settled before the position is worked out.
void TDateTimeSelector::OpenDropDown()
{
    auto* form = new TDateTimeForm(this);
    FDropForm = form;
    form->SetClearVisible(FCanBeEmpty);
    form->SetDataPanelVisible(false);
    form->SetDataType(FDataType);
    const auto writer = [this](TFieldKind kind) {
        return [this, kind](QObject* sender, int value) { WriteField(kind, value, sender); };
    };
    form->OnYearEnter = writer(fkYear);
    form->OnMonthEnter = writer(fkMonth);
    form->OnDayEnter = writer(fkDay);
    form->OnHourEnter = writer(fkHour);
    form->OnMinuteEnter = writer(fkMinute);
    form->OnSecondEnter = writer(fkSecond);
    connect(form, &TDateTimeForm::Closed, this, &TDateTimeSelector::DropDownClosed);
    // The callbacks are already set, so the form writes this value straight back into the fields.
    // An incomplete entry reads as -1 and is thereby blanked.
    form->SetDateTime(DateTime());

    const QRect onScreen(mapToGlobal(QPoint(0, 0)), size());
    const QScreen* screen = this->screen();
    // The screen of the first visible main window found goes before the selector's own.
    for (const QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<const QMainWindow*>(widget) && widget->isVisible()) {
            screen = widget->screen();
            break;
        }
    }
    // Without a screen the work area is just the form's size at the selector's corner, so the form
    // opens exactly there.
    const QRect workArea = screen ? screen->availableGeometry() : QRect(onScreen.topLeft(), form->size());
    form->move(DropDownPosition(onScreen, form->size(), workArea));
    form->show();
    form->activateWindow();
    form->setFocus();
}

// The form is deleted later than this call, so the pointer is cleared by hand; a click in the
// meantime would otherwise find the closing form.
void TDateTimeSelector::DropDownClosed()
{
    FLastClose = Clock().elapsed();
    FDropForm = nullptr;
}
