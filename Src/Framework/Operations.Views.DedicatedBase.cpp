/*
 * Makes, places and sizes the controls of a view. The Add... helpers create named controls in the
 * widget that ControlParent answers and give most of them only a starting size. Every resize event
 * then reaches resizeEvent, which fits the title and calls ArrangeControls, where a view uses the
 * layout helpers to compute positions from its current width and height. OnResized covers widgets
 * inside the view that change size by themselves.
 */
#include "Operations.Views.DedicatedBase.h"

#include "Device.Session.h"
#include "Translation.h"
#include "UI.StringGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

namespace {

constexpr int LabelHeight = 15;
constexpr int ControlHeight = 23;
// From a label's top to its control's top: the label's 15 pixels and a gap of 2.
constexpr int LabelToControl = 17;

// Calls a function on each resize of one widget. It is that widget's child, so it is freed with it
// and needs no other owner.
class TResizeWatcher : public QObject
{
public:
    TResizeWatcher(QWidget* widget, std::function<void()> onResized)
        : QObject(widget)
        , FOnResized(std::move(onResized))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The filter sees the event before the widget does, but Qt has already set the new
        // geometry, so the function reads current sizes. The event is then passed on, not
        // swallowed.
        if (event->type() == QEvent::Resize && watched == parent())
            FOnResized();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> FOnResized;
};

} // namespace

TDedicatedViewBase::TDedicatedViewBase(QWidget* owner, const QString& title)
    : TOperationView(owner)
    , Title(new QLabel(title, this))
{
    // The view is still hidden here, so Qt holds the resize event back until it is shown;
    // ArrangeControls, pure virtual in this class, is not reached from the constructor.
    resize(DesignWidth, DesignHeight);
    Title->setObjectName(QStringLiteral("Title"));
    QFont bold = Title->font();
    bold.setBold(true);
    Title->setFont(bold);
    Title->setGeometry(Margin, 2, DesignWidth - 2 * Margin, 17);
}

void TDedicatedViewBase::SetControlParent(QWidget* parent)
{
    FControlParent = parent;
}

QWidget* TDedicatedViewBase::ControlParent()
{
    // The stored pointer is weak: once the page it names is deleted, new controls go into the view
    // itself again.
    return FControlParent ? FControlParent.data() : this;
}

QLabel* TDedicatedViewBase::AddLabel(const QString& name, const QString& caption)
{
    auto* label = new QLabel(caption, ControlParent());
    label->setObjectName(name);
    label->resize(100, LabelHeight);
    return label;
}

QLineEdit* TDedicatedViewBase::AddEdit(const QString& name, const QString& text, int maxLength)
{
    auto* edit = new QLineEdit(text, ControlParent());
    edit->setObjectName(name);
    // Zero keeps QLineEdit's own limit; passing it on would allow no text at all.
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    edit->resize(100, ControlHeight);
    return edit;
}

QComboBox* TDedicatedViewBase::AddCombo(const QString& name, const QStringList& items, int index)
{
    auto* combo = new QComboBox(ControlParent());
    combo->setObjectName(name);
    combo->addItems(items);
    combo->setCurrentIndex(index);
    Operations::Views::FitDropDownCount(combo);
    combo->resize(100, ControlHeight);
    return combo;
}

QCheckBox* TDedicatedViewBase::AddCheck(const QString& name, const QString& caption)
{
    auto* check = new QCheckBox(caption, ControlParent());
    check->setObjectName(name);
    check->resize(DesignWidth - 2 * Margin, 17);
    return check;
}

QPlainTextEdit* TDedicatedViewBase::AddMemo(const QString& name)
{
    auto* memo = new QPlainTextEdit(ControlParent());
    memo->setObjectName(name);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    return memo;
}

QPushButton* TDedicatedViewBase::AddButton(const QString& name, const QString& caption, const QString& imageName)
{
    auto* button = new QPushButton(caption, ControlParent());
    button->setObjectName(name);
    button->setProperty("AnchorBottom", true);
    AssignButtonImage(button, imageName);
    button->resize(ButtonWidth, ButtonHeight);
    return button;
}

TStringGrid* TDedicatedViewBase::AddGrid(const QString& name, int rowCount, int columnCount, int defaultColumnWidth)
{
    auto* grid = new TStringGrid(ControlParent());
    grid->setObjectName(name);
    grid->SetColCount(columnCount);
    grid->SetRowCount(rowCount);
    grid->SetFixedRows(1);
    grid->horizontalHeader()->setDefaultSectionSize(defaultColumnWidth);
    grid->verticalHeader()->setDefaultSectionSize(22);
    grid->verticalHeader()->setMinimumSectionSize(1);
    for (int row = 0; row < rowCount; ++row)
        grid->setRowHeight(row, 22);
    grid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    grid->setTabKeyNavigation(true);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid->SetColumnsFitCaptions(true);
    return grid;
}

void TDedicatedViewBase::LayOutRow(int top, const QList<QWidget*>& controls, const QList<QWidget*>& labels)
{
    for (QWidget* label : labels)
        if (label)
            label->move(label->x(), top);
    // With labels and top 40, the labels lie at 40 and the controls at 57; without labels the
    // controls take 40 themselves.
    for (QWidget* control : controls)
        if (control)
            control->move(control->x(), labels.isEmpty() ? top : top + LabelToControl);
    SpreadControls(controls, labels, Margin);
    // Comes after SpreadControls, so that each label takes the width its control has by then. The
    // lists may differ in length or hold null entries; such places are skipped.
    for (int i = 0; i < labels.size() && i < controls.size(); ++i)
        if (labels[i] && controls[i])
            labels[i]->resize(controls[i]->width(), labels[i]->height());
}

void TDedicatedViewBase::LayOutButtons(const QList<QPushButton*>& buttons)
{
    // The right edge still free, moving left button by button. At width 443 with buttons 96 wide,
    // the first lies at x 343 and the second at 243.
    int right = width() - Margin;
    for (QPushButton* button : buttons) {
        // A caption beside its picture may need more than the designed width
        // (a long caption, a translated one).
        if (!button->text().isEmpty())
            WidenToText(button);
        button->move(right - button->width(), height() - Margin - button->height());
        right -= button->width() + Margin;
    }
}

void TDedicatedViewBase::StretchDownTo(QWidget* control, int top, int bottom)
{
    // The bounds of 0 keep the size from going negative in a view smaller than its margins.
    control->setGeometry(Margin, top, qMax(0, width() - 2 * Margin), qMax(0, bottom - 8 - top));
}

void TDedicatedViewBase::WidenToText(QWidget* control)
{
    int needed = control->sizeHint().width();
    // Qt's size of a button leaves half its margin on either side; a caption
    // beside a picture keeps the whole, so that it does not touch the edge.
    if (const auto* button = qobject_cast<const QPushButton*>(control); button && !button->icon().isNull())
        needed += button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
    // Only ever widens: after a long caption gives way to a short one, the control keeps its
    // width.
    control->resize(qMax(control->width(), needed), control->height());
}

void TDedicatedViewBase::FitColumn(TStringGrid* grid, int column, int minimum)
{
    // With a viewport of 400 and two other shown columns of 100 and 80, the column gets 400 - 4 -
    // 101 - 81 = 214. Hidden columns take nothing.
    int width = grid->viewport()->width() - 4;
    for (int other = 0; other < grid->ColCount(); ++other)
        if (other != column && !grid->isColumnHidden(other))
            width -= grid->columnWidth(other) + 1;
    grid->setColumnWidth(column, qMax(minimum, width));
}

void TDedicatedViewBase::SelectIndexOrNone(QComboBox* combo, int index)
{
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

void TDedicatedViewBase::OnResized(QWidget* widget, std::function<void()> fit)
{
    // The widget owns the watcher, so the pointer is not kept. A second call for the same widget
    // adds another watcher and does not replace the first; whatever fit captures must live as long
    // as the widget.
    new TResizeWatcher(widget, std::move(fit));
}

TDeviceSession& TDedicatedViewBase::Device() const
{
    if (!Session())
        throw EDeviceSession(Translate(QStringLiteral("Brak połączenia z drukarką.")));
    return *Session();
}

bool TDedicatedViewBase::IsEnabledFlag(const QWidget* control)
{
    // Qt sets this attribute when the widget itself is disabled, not when a parent is, whereas
    // isEnabled() is false in both cases. A null control counts as disabled.
    return control && !control->testAttribute(Qt::WA_ForceDisabled);
}

void TDedicatedViewBase::resizeEvent(QResizeEvent* event)
{
    TOperationView::resizeEvent(event);
    Title->resize(qMax(0, width() - 2 * Margin), Title->height());
    // Comes last, so that a view's layout code finds the new size and the title already fitted.
    ArrangeControls();
}
