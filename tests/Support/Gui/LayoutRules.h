#pragma once

#include "DateTimeSelector.h"
#include "UI.StringGrid.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStringList>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QStyleOption>
#include <QTableView>
#include <QTextDocument>
#include <QtMath>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>
#include <optional>

// The rules of a window's look that every view keeps: no text is cut off,
// no two controls lie on top of each other and no text is drawn over
// another; the windows of a window area stay within reach, their title bars
// showing. Each broken rule gives one line that names the control and the
// rule.
//
// Texts are measured with the widget's own font metrics, the ones its
// painting uses, so the rules hold exactly; no tolerance is needed.
namespace AppTest::LayoutRules {

// The control's class, name and text, as a fault names it.
inline QString Describe(const QWidget* widget)
{
    QString text;
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        text = label->text();
    else if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        text = button->text();
    else if (const auto* group = qobject_cast<const QGroupBox*>(widget))
        text = group->title();
    else if (const auto* combo = qobject_cast<const QComboBox*>(widget))
        text = combo->currentText();
    QString name = QLatin1String(widget->metaObject()->className());
    if (!widget->objectName().isEmpty())
        name += QLatin1Char(' ') + widget->objectName();
    if (!text.isEmpty())
        name += QStringLiteral(" \"") + text.simplified() + QLatin1Char('"');
    return name;
}

inline QString Size(const QSize& size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

// The part of the widget that its parents up to the root let show, in the
// root's coordinates. What a scroll area holds is its own to show.
inline QRect ShownArea(const QWidget* widget, const QWidget* root)
{
    QRect area(widget->mapTo(root, QPoint(0, 0)), widget->size());
    for (const QWidget* up = widget->parentWidget(); up; up = up->parentWidget()) {
        const auto* scroll = qobject_cast<const QAbstractScrollArea*>(up->parentWidget());
        if (scroll && scroll->viewport() == up)
            break;
        area &= QRect(up->mapTo(root, QPoint(0, 0)), up->size());
        if (up == root)
            break;
    }
    return area;
}

// The size a text takes in the font, lines and mnemonic included.
inline QSize TextSize(const QFontMetrics& metrics, const QString& text, bool mnemonic)
{
    return metrics.size(mnemonic ? int(Qt::TextShowMnemonic) : 0, text);
}

// A fault when the text needs more than the rectangle (in the widget's
// coordinates) it is drawn in, or when that part of the widget is not shown.
inline void CheckTextPlace(QStringList& faults, const QWidget* widget, const QWidget* root, const QRect& place,
    const QSize& needed, Qt::Alignment alignment, const QString& what)
{
    if (needed.width() > place.width() || needed.height() > place.height()) {
        faults << QStringLiteral("%1: %2 cut off (needs %3, has %4)")
                      .arg(Describe(widget), what, Size(needed), Size(place.size()));
        return;
    }
    const QRect text = QStyle::alignedRect(widget->layoutDirection(), alignment, needed, place);
    const QRect shown = ShownArea(widget, root);
    if (!shown.contains(text.translated(widget->mapTo(root, QPoint(0, 0)))))
        faults << QStringLiteral("%1: %2 cut off by its parent").arg(Describe(widget), what);
}

// Where a control draws its text: the place it is drawn in (in the
// control's coordinates), the size it takes there and how it is aligned in
// that place, as the control's painting lays it out.
struct TTextPlace
{
    QRect Place;
    QSize Needed;
    Qt::Alignment Alignment;
    QString What;
};

inline std::optional<TTextPlace> LabelTextPlace(const QLabel* label)
{
    if (label->text().isEmpty() || label->width() == 0)
        return std::nullopt;
    const int margin = label->margin();
    QRect place = label->contentsRect().adjusted(margin, margin, -margin, -margin);
    int indent = label->indent();
    if (indent < 0 && label->frameWidth() > 0)
        indent = label->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2;
    const Qt::Alignment alignment = label->alignment();
    if (indent > 0) {
        if (alignment & Qt::AlignLeft)
            place.setLeft(place.left() + indent);
        if (alignment & Qt::AlignRight)
            place.setRight(place.right() - indent);
        if (alignment & Qt::AlignTop)
            place.setTop(place.top() + indent);
        if (alignment & Qt::AlignBottom)
            place.setBottom(place.bottom() - indent);
    }
    const bool rich = label->textFormat() == Qt::RichText
        || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
    QSize needed;
    if (rich) {
        QTextDocument document;
        document.setDefaultFont(label->font());
        document.setDocumentMargin(0);
        document.setHtml(label->text());
        if (label->wordWrap())
            document.setTextWidth(place.width());
        needed = QSize(qCeil(document.idealWidth()), qCeil(document.size().height()));
    } else if (label->wordWrap()) {
        needed
            = label->fontMetrics()
                  .boundingRect(QRect(0, 0, place.width(), 1 << 20), int(Qt::TextWordWrap | alignment), label->text())
                  .size();
    } else {
        needed = TextSize(label->fontMetrics(), label->text(), label->buddy() != nullptr);
    }
    return TTextPlace { place, needed, alignment, QStringLiteral("text") };
}

inline void CheckLabel(QStringList& faults, const QLabel* label, const QWidget* root)
{
    if (const std::optional<TTextPlace> text = LabelTextPlace(label))
        CheckTextPlace(faults, label, root, text->Place, text->Needed, text->Alignment, text->What);
}

// A button's picture and text side by side, with the spacing Qt's styles
// put between them.
inline QSize ButtonContentSize(const QAbstractButton* button)
{
    const QSize text = button->text().isEmpty() ? QSize() : TextSize(button->fontMetrics(), button->text(), true);
    const QSize icon = button->icon().isNull() ? QSize() : button->icon().actualSize(button->iconSize());
    if (icon.isEmpty())
        return text;
    if (text.isEmpty())
        return icon;
    if (const auto* tool = qobject_cast<const QToolButton*>(button)) {
        switch (tool->toolButtonStyle()) {
        case Qt::ToolButtonTextOnly:
            return text;
        case Qt::ToolButtonTextUnderIcon:
            return QSize(std::max(text.width(), icon.width()), text.height() + icon.height());
        case Qt::ToolButtonTextBesideIcon:
            break;
        default:
            return icon;
        }
    }
    return QSize(text.width() + icon.width() + 4, std::max(text.height(), icon.height()));
}

inline std::optional<TTextPlace> ButtonTextPlace(const QAbstractButton* button)
{
    if (button->text().isEmpty() && button->icon().isNull())
        return std::nullopt;
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    QRect place;
    Qt::Alignment alignment = Qt::AlignCenter;
    if (qobject_cast<const QCheckBox*>(button)) {
        place = button->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, button);
        alignment = Qt::AlignLeft | Qt::AlignVCenter;
    } else if (qobject_cast<const QRadioButton*>(button)) {
        place = button->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, button);
        alignment = Qt::AlignLeft | Qt::AlignVCenter;
    } else if (const auto* push = qobject_cast<const QPushButton*>(button)) {
        if (push->isFlat())
            option.features |= QStyleOptionButton::Flat;
        if (push->isDefault())
            option.features |= QStyleOptionButton::DefaultButton;
        if (push->autoDefault())
            option.features |= QStyleOptionButton::AutoDefaultButton;
        place = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        // A caption keeps free room on either side, so that it does not
        // touch the edge: a caption alone the style's whole button margin,
        // as a button with a short caption has it (Qt's own size of a
        // button with a longer one shares the margin out between the two
        // sides, and the caption all but touches the edge), a caption
        // beside a picture half of it, as the picture brings a border of
        // its own.
        if (!button->text().isEmpty()) {
            const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, &option, button)
                / (button->icon().isNull() ? 1 : 2);
            place.adjust(margin, 0, -margin, 0);
        }
    } else if (qobject_cast<const QToolButton*>(button)) {
        const int frame = button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
        place = button->rect().adjusted(frame, frame, -frame, -frame);
    } else {
        return std::nullopt;
    }
    return TTextPlace { place, ButtonContentSize(button), alignment,
        button->icon().isNull()        ? QStringLiteral("text")
            : button->text().isEmpty() ? QStringLiteral("picture")
                                       : QStringLiteral("picture and text") };
}

inline void CheckButton(QStringList& faults, const QAbstractButton* button, const QWidget* root)
{
    if (const std::optional<TTextPlace> text = ButtonTextPlace(button))
        CheckTextPlace(faults, button, root, text->Place, text->Needed, text->Alignment, text->What);
}

// The place of a group's title (and its check box), as the style sizes it
// to its text; empty for a group without a title.
inline QRect GroupTitleRect(const QGroupBox* group)
{
    if (group->title().isEmpty())
        return {};
    QStyleOptionGroupBox option;
    option.initFrom(group);
    option.text = group->title();
    option.lineWidth = 1;
    option.midLineWidth = 0;
    option.textAlignment = group->alignment();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    if (group->isCheckable())
        option.subControls |= QStyle::SC_GroupBoxCheckBox;
    if (group->isFlat())
        option.features |= QStyleOptionFrame::Flat;
    QRect title = group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
    if (group->isCheckable())
        title |= group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxCheckBox, group);
    return title;
}

inline void CheckGroupTitle(QStringList& faults, const QGroupBox* group, const QWidget* root)
{
    const QRect title = GroupTitleRect(group);
    if (title.isNull())
        return;
    if (!group->rect().contains(title))
        faults << QStringLiteral("%1: title cut off (it takes %2,%3 %4 of the group's %5)")
                      .arg(Describe(group))
                      .arg(title.x())
                      .arg(title.y())
                      .arg(Size(title.size()), Size(group->size()));
    else if (!ShownArea(group, root).contains(title.translated(group->mapTo(root, QPoint(0, 0)))))
        faults << QStringLiteral("%1: title cut off by its parent").arg(Describe(group));
}

// The captions of a grid's fixed rows and fixed columns, measured as the
// cell's delegate draws them, wrapped at the cell's width where the grid
// wraps: each within its cell. A cell wholly in the grid's visible area
// shows its caption whole; one that lies partly or wholly beyond it is what
// the grid's scroll bars bring into view.
inline void CheckGridCaptions(QStringList& faults, const TStringGrid* grid)
{
    QStyleOptionViewItem option;
    option.initFrom(grid);
    option.widget = grid;
    if (grid->wordWrap())
        option.features |= QStyleOptionViewItem::WrapText;
    const QRect viewport = grid->viewport()->rect();
    const auto check = [&](int row, int col, const char* kind) {
        if (grid->isColumnHidden(col) || grid->columnWidth(col) <= 0 || grid->isRowHidden(row))
            return;
        const QModelIndex index = grid->model()->index(row, col);
        const QString text = index.data().toString();
        if (text.isEmpty())
            return;
        const QRect place = grid->visualRect(index);
        if (place.left() < viewport.left() || place.right() > viewport.right() || place.top() < viewport.top()
            || place.bottom() > viewport.bottom())
            return;
        option.rect = place;
        const QSize needed = grid->itemDelegateForIndex(index)->sizeHint(option, index);
        const QString what = QStringLiteral("caption \"%1\" of %2 %3")
                                 .arg(text.simplified(), QLatin1String(kind))
                                 .arg(QLatin1String(kind) == QLatin1String("row") ? row : col);
        if (needed.width() > place.width() || needed.height() > place.height())
            faults << QStringLiteral("%1: %2 cut off (needs %3, has %4)")
                          .arg(Describe(grid), what, Size(needed), Size(place.size()));
    };
    for (int row = 0; row < grid->FixedRows() && row < grid->RowCount(); ++row)
        for (int col = 0; col < grid->ColCount(); ++col)
            check(row, col, "column");
    for (int row = grid->FixedRows(); row < grid->RowCount(); ++row)
        for (int col = 0; col < grid->FixedCols() && col < grid->ColCount(); ++col)
            check(row, col, "row");
}

// The captions of a shown header, of columns or of rows: each within its
// section and its view.
inline void CheckHeaderCaptions(QStringList& faults, const QHeaderView* header)
{
    if (!header->model())
        return;
    const bool columns = header->orientation() == Qt::Horizontal;
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    const int extent = columns ? header->viewport()->width() : header->viewport()->height();
    for (int section = 0; section < header->count(); ++section) {
        if (header->isSectionHidden(section) || header->sectionSize(section) <= 0)
            continue;
        const QString text = header->model()->headerData(section, header->orientation()).toString();
        if (text.isEmpty())
            continue;
        const QSize textSize = header->fontMetrics().size(0, text);
        const int needed = (columns ? textSize.width() : textSize.height()) + 2 * margin;
        const int left = header->sectionViewportPosition(section);
        const QString what = QStringLiteral("caption \"%1\" of %2 %3")
                                 .arg(text.simplified(), columns ? QStringLiteral("column") : QStringLiteral("row"))
                                 .arg(section);
        if (needed > header->sectionSize(section))
            faults << QStringLiteral("%1: %2 cut off (needs %3, has %4)")
                          .arg(Describe(header), what)
                          .arg(needed)
                          .arg(header->sectionSize(section));
        else if (!columns && textSize.width() + 2 * margin > header->width())
            faults << QStringLiteral("%1: %2 cut off (needs %3, has %4)")
                          .arg(Describe(header), what)
                          .arg(textSize.width() + 2 * margin)
                          .arg(header->width());
        else if (columns && (left < 0 || left + needed > extent))
            faults << QStringLiteral("%1: %2 lies outside the header's visible area").arg(Describe(header), what);
    }
}

// The columns of a grid or a tree against the view's width: a view that
// cannot scroll sideways shows all of them, and one that can is no place
// for the last column to run a little past the edge.
inline void CheckColumnsFit(QStringList& faults, const QAbstractItemView* view, const QHeaderView* header)
{
    if (!header || !view->model() || view->model()->columnCount(view->rootIndex()) == 0)
        return;
    int last = -1;
    for (int section = header->count() - 1; section >= 0 && last < 0; --section)
        if (!header->isSectionHidden(section) && header->sectionSize(section) > 0)
            last = section;
    if (last < 0)
        return;
    // The shown sections' sizes (the header's own length may still hold
    // sections hidden since).
    int length = 0;
    for (int section = 0; section < header->count(); ++section)
        if (!header->isSectionHidden(section))
            length += header->sectionSize(section);
    const int overflow = length - view->viewport()->width();
    if (overflow <= 0)
        return;
    if (view->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff)
        faults << QStringLiteral("%1: the columns need %2 px more than the view's %3 and it cannot scroll")
                      .arg(Describe(view))
                      .arg(overflow)
                      .arg(view->viewport()->width());
    else if (overflow < header->sectionSize(last))
        faults << QStringLiteral("%1: the last column runs %2 px past the view's width %3")
                      .arg(Describe(view))
                      .arg(overflow)
                      .arg(view->viewport()->width());
}

// A list, grid or tree whose rows do not all show while its window leaves
// room for another one below it, between the controls under it (those that
// share its columns). The strip under the last of them is the buttons' row
// and the window's margin.
inline void CheckRoomBelow(QStringList& faults, const QAbstractItemView* view, const QWidget* root)
{
    const QScrollBar* bar = view->verticalScrollBar();
    const bool overflows = view->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff
        ? view->viewport()->height() < view->viewport()->childrenRect().height()
        : bar->maximum() > bar->minimum();
    const QWidget* parent = view->parentWidget();
    if (!overflows || !parent || !view->model() || view->model()->rowCount(view->rootIndex()) == 0)
        return;
    const QModelIndex first = view->model()->index(0, 0, view->rootIndex());
    const int rowHeight = std::max(view->visualRect(first).height(), view->sizeHintForRow(0));
    if (rowHeight <= 0)
        return;
    const QRect own = view->geometry();
    QList<QRect> under;
    for (const QObject* child : parent->children()) {
        const auto* sibling = qobject_cast<const QWidget*>(child);
        if (!sibling || sibling == view || sibling->isWindow() || !sibling->isVisibleTo(root))
            continue;
        const QRect other = sibling->geometry();
        if (other.top() > own.bottom() && other.left() <= own.right() && other.right() >= own.left())
            under << other;
    }
    std::sort(under.begin(), under.end(), [](const QRect& a, const QRect& b) { return a.top() < b.top(); });
    int reached = own.bottom();
    int room = 0;
    for (const QRect& other : under) {
        room = std::max(room, other.top() - reached - 1);
        reached = std::max(reached, other.bottom());
    }
    // A margin on either side of the room, as the views keep between controls.
    if (room - 2 * 8 >= rowHeight)
        faults << QStringLiteral("%1: rows cut off while %2 px below it stay empty (a row takes %3)")
                      .arg(Describe(view))
                      .arg(room)
                      .arg(rowHeight);
}

// The standard item delegate's reading of an item's texts, check box and
// picture into a style option.
class TItemOptionReader : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::initStyleOption;
};

// The check boxes of a check list: each whole in the place the list gives
// it (whatever size the item claims), and within the list's width. A plain
// list's item is what its scroll bar brings into view.
inline void CheckListItems(QStringList& faults, const QListView* list)
{
    const QAbstractItemModel* model = list->model();
    if (!model)
        return;
    const QRect viewport = list->viewport()->rect();
    const TItemOptionReader reader;
    for (int row = 0; row < model->rowCount(list->rootIndex()); ++row) {
        const QModelIndex index = model->index(row, list->modelColumn(), list->rootIndex());
        if (list->isRowHidden(row) || !index.data(Qt::CheckStateRole).isValid())
            continue;
        const QRect place = list->visualRect(index);
        if (place.isEmpty())
            continue;
        QStyleOptionViewItem option;
        option.initFrom(list);
        option.widget = list;
        option.decorationSize = list->iconSize();
        option.showDecorationSelected
            = list->style()->styleHint(QStyle::SH_ItemView_ShowDecorationSelected, nullptr, list);
        reader.initStyleOption(&option, index);
        const QSize needed = list->style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), list);
        const QString what = QStringLiteral("item \"%1\"").arg(index.data().toString().simplified());
        if (needed.width() > place.width())
            faults << QStringLiteral("%1: %2 cut off (needs %3, has %4)")
                          .arg(Describe(list), what)
                          .arg(needed.width())
                          .arg(place.width());
        else if (place.left() < viewport.left() || place.left() + needed.width() > viewport.right() + 1)
            faults << QStringLiteral("%1: %2 lies outside the list's visible width (needs %3 from %4 of %5)")
                          .arg(Describe(list), what)
                          .arg(needed.width())
                          .arg(place.left())
                          .arg(viewport.width());
    }
}

// A combo box's text as it shows closed, and its list: in styles that open
// the list over the box Qt widens it to the widest item, and then it must
// not outgrow the screen; elsewhere it opens as wide as the box, or as the
// list's own minimum width, and each item must fit in it.
inline void CheckComboBox(QStringList& faults, const QComboBox* combo, const QWidget* root)
{
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    option.frame = combo->hasFrame();
    option.currentText = combo->currentText();
    option.currentIcon = combo->itemIcon(combo->currentIndex());
    option.iconSize = combo->iconSize();
    option.subControls = QStyle::SC_All;
    QStyle* style = combo->style();
    if (!combo->isEditable() && !option.currentText.isEmpty()) {
        QRect field = style->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
        if (!option.currentIcon.isNull())
            field.setLeft(field.left() + option.iconSize.width() + 4);
        // Qt draws the text a pixel in from either side of the field.
        field.adjust(1, 0, -1, 0);
        CheckTextPlace(faults, combo, root, field, TextSize(combo->fontMetrics(), option.currentText, false),
            Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("shown text \"%1\"").arg(option.currentText));
    }
    // An editable box showing one of its items (chosen, not typed) shows
    // it whole; Qt keeps two pixels free at either side of a line's text.
    if (const QLineEdit* edit = combo->lineEdit(); edit && combo->currentIndex() >= 0 && !option.currentText.isEmpty()
        && option.currentText == combo->itemText(combo->currentIndex())) {
        const QRect field = edit->geometry().adjusted(2, 0, -2, 0);
        CheckTextPlace(faults, combo, root, field, TextSize(edit->fontMetrics(), option.currentText, false),
            Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("shown item \"%1\"").arg(option.currentText));
    }
    const bool widens = style->styleHint(QStyle::SH_ComboBox_Popup, &option, combo);
    const int boxList
        = style->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxListBoxPopup, combo).width();
    const QAbstractItemView* view = combo->view();
    const int frame = 2 * view->frameWidth();
    const int scrollBar = combo->count() > combo->maxVisibleItems()
        ? style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view->verticalScrollBar())
        : 0;
    const int listWidth = std::max(boxList - frame, view->minimumWidth()) - scrollBar;
    const QScreen* screen = combo->screen() ? combo->screen() : QGuiApplication::primaryScreen();
    const int screenWidth = screen ? screen->availableGeometry().width() : 1 << 20;
    for (int i = 0; i < combo->count(); ++i) {
        const QString text = combo->itemText(i);
        if (text.isEmpty())
            continue;
        if (widens) {
            // The width Qt opens the list with for the item.
            int content = combo->fontMetrics().horizontalAdvance(text);
            if (!combo->itemIcon(i).isNull())
                content += combo->iconSize().width() + 4;
            const int wanted = style->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(content, 0), combo).width();
            const int shown = std::max(boxList, boxList + wanted - combo->width());
            if (shown > screenWidth)
                faults << QStringLiteral("%1: list item \"%2\" wider than the screen (%3)")
                              .arg(Describe(combo), text.simplified())
                              .arg(shown);
            continue;
        }
        const int needed = view->sizeHintForIndex(combo->model()->index(i, combo->modelColumn())).width();
        if (needed > listWidth)
            faults << QStringLiteral("%1: list item \"%2\" cut off (needs %3, has %4)")
                          .arg(Describe(combo), text.simplified())
                          .arg(needed)
                          .arg(listWidth);
    }
}

// The free room Qt's line edit keeps at either side of its text, which the
// digits of a date-time selector's field keep too.
constexpr int EditTextMargin = 2;

// The widest number of so many digits in the font.
inline int WidestDigits(const QFontMetrics& metrics, int digits)
{
    int widest = 0;
    for (char digit = '0'; digit <= '9'; ++digit)
        widest = std::max(widest, metrics.horizontalAdvance(QString(digits, QLatin1Char(digit))));
    return widest;
}

// Each field of a date-time selector shows the widest number it takes (the
// year four digits, the others two) whole, clear of its box; and the
// selector is not stretched to more than twice the width its fields need,
// where a row of numbers no longer reads as one value.
inline void CheckSelector(QStringList& faults, const TDateTimeSelector* selector)
{
    if (selector->width() > 2 * selector->sizeHint().width())
        faults << QStringLiteral("%1: stretched to %2 px, its fields need %3")
                      .arg(Describe(selector))
                      .arg(selector->width())
                      .arg(selector->sizeHint().width());
    for (int position = 0; position < selector->FieldCount(); ++position) {
        const QLabel* field = selector->Field(position);
        if (!field || !field->isVisibleTo(selector))
            continue;
        const int needed = WidestDigits(field->fontMetrics(), field == selector->Year() ? 4 : 2);
        const int room = field->contentsRect().width() - 2 * EditTextMargin;
        if (needed > room)
            faults << QStringLiteral("%1: the digits of field %2 touch or cross its box (need %3, have %4)")
                          .arg(Describe(selector), field->objectName())
                          .arg(needed)
                          .arg(room);
    }
}

// The texts of a spin box's widest values: its least and greatest value
// and its special text, as the box shows them.
inline QStringList SpinBoxValueTexts(const QAbstractSpinBox* box)
{
    QStringList texts;
    if (!box->specialValueText().isEmpty())
        texts << box->specialValueText();
    QLocale locale = box->locale();
    if (!box->isGroupSeparatorShown())
        locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    if (const auto* spin = qobject_cast<const QSpinBox*>(box)) {
        for (const int value : { spin->minimum(), spin->maximum() })
            texts << spin->prefix() + locale.toString(value) + spin->suffix();
    } else if (const auto* real = qobject_cast<const QDoubleSpinBox*>(box)) {
        for (const double value : { real->minimum(), real->maximum() })
            texts << real->prefix() + locale.toString(value, 'f', real->decimals()) + real->suffix();
    } else if (const auto* moment = qobject_cast<const QDateTimeEdit*>(box)) {
        // The widest month and weekday names and two-digit parts.
        for (int month = 1; month <= 12; ++month)
            texts << moment->locale().toString(
                QDateTime(QDate(2088, month, 28), QTime(23, 58, 58, 888)), moment->displayFormat());
    }
    return texts;
}

// A spin box's field shows its widest value whole, with the room its line
// edit keeps free at either side of the text.
inline void CheckSpinBox(QStringList& faults, const QAbstractSpinBox* box)
{
    QStyleOptionSpinBox option;
    option.initFrom(box);
    option.frame = box->hasFrame();
    option.buttonSymbols = box->buttonSymbols();
    option.subControls = QStyle::SC_All;
    const QRect field = box->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxEditField, box);
    const int room = field.width() - 2 * EditTextMargin;
    for (const QString& text : SpinBoxValueTexts(box)) {
        const int needed = box->fontMetrics().horizontalAdvance(text);
        if (needed > room)
            faults << QStringLiteral("%1: value \"%2\" cut off (needs %3, has %4)")
                          .arg(Describe(box), text)
                          .arg(needed)
                          .arg(room);
    }
}

// A grid whose rows do not all show shows whole rows: no part of a row at
// its bottom edge, and more of its data rows than two and a half (three
// whole ones, or as many as it has). What lies beyond a scroll is the
// scroll bar's to bring into view; a grid is looked at as it opens.
inline void CheckWholeRows(QStringList& faults, const QTableView* table)
{
    const QAbstractItemModel* model = table->model();
    if (!model || model->rowCount(table->rootIndex()) == 0)
        return;
    const auto* grid = qobject_cast<const TStringGrid*>(table);
    const int fixedRows = grid ? grid->FixedRows() : 0;
    const int height = table->viewport()->height();
    int allRows = 0;
    int dataRows = 0;
    int wholeDataRows = 0;
    int partRow = -1;
    int partShown = 0;
    for (int row = 0; row < model->rowCount(table->rootIndex()); ++row) {
        if (table->isRowHidden(row) || table->rowHeight(row) <= 0)
            continue;
        allRows += table->rowHeight(row);
        const int top = table->rowViewportPosition(row);
        const int bottom = top + table->rowHeight(row);
        if (row >= fixedRows) {
            ++dataRows;
            if (top >= 0 && bottom <= height)
                ++wholeDataRows;
        }
        if (partRow < 0 && top >= 0 && top < height && bottom > height) {
            partRow = row;
            partShown = height - top;
        }
    }
    if (allRows <= height)
        return;
    if (partRow >= 0)
        faults << QStringLiteral("%1: shows %2 px of row %3's %4 at its bottom edge")
                      .arg(Describe(table))
                      .arg(partShown)
                      .arg(partRow)
                      .arg(table->rowHeight(partRow));
    if (wholeDataRows < std::min(3, dataRows))
        faults << QStringLiteral("%1: shows %2 whole rows of its %3")
                      .arg(Describe(table))
                      .arg(wholeDataRows)
                      .arg(dataRows);
}

// Every shown column of a grid with captions has one: in a fixed row (a
// caption spanning columns counts for each of them; a caption may be a
// check box) or in its header.
inline void CheckColumnCaptions(QStringList& faults, const QTableView* table)
{
    const QAbstractItemModel* model = table->model();
    if (!model)
        return;
    const auto* grid = qobject_cast<const TStringGrid*>(table);
    const bool header = !table->horizontalHeader()->isHidden();
    const int captionRows = grid ? std::min(grid->FixedRows(), grid->RowCount()) : 0;
    if (!header && captionRows == 0)
        return;
    for (int column = 0; column < model->columnCount(table->rootIndex()); ++column) {
        if (table->isColumnHidden(column) || table->columnWidth(column) <= 0)
            continue;
        bool captioned = header && !model->headerData(column, Qt::Horizontal).toString().isEmpty();
        for (int row = 0; row < captionRows && !captioned; ++row)
            for (int first = column; first >= 0 && !captioned; --first)
                if (first + table->columnSpan(row, first) > column) {
                    const QModelIndex caption = model->index(row, first, table->rootIndex());
                    captioned = !caption.data().toString().isEmpty() || caption.data(Qt::CheckStateRole).isValid();
                }
        if (!captioned)
            faults << QStringLiteral("%1: column %2 has no caption").arg(Describe(table)).arg(column);
    }
}

// A grid whose columns all show fills its width with them: a tenth of it
// left empty right of the last column tells columns sized for another
// width, before the grid had its own.
inline void CheckColumnsFill(QStringList& faults, const QTableView* table)
{
    const QHeaderView* header = table->horizontalHeader();
    if (!table->model() || header->count() == 0 || header->stretchLastSection())
        return;
    int length = 0;
    for (int column = 0; column < header->count(); ++column)
        if (!table->isColumnHidden(column))
            length += table->columnWidth(column);
    const int width = table->viewport()->width();
    if (length > 0 && (width - length) * 10 > width)
        faults << QStringLiteral("%1: its columns leave %2 px of its %3 empty")
                      .arg(Describe(table))
                      .arg(width - length)
                      .arg(width);
}

// A disabled grid shows no selected row that holds nothing: the disabled
// highlight makes it a dark bar.
inline void CheckSelectedRows(QStringList& faults, const QTableView* table)
{
    const QItemSelectionModel* selection = table->selectionModel();
    const QAbstractItemModel* model = table->model();
    if (table->isEnabled() || !selection || !model)
        return;
    QList<int> rows;
    for (const QModelIndex& index : selection->selectedIndexes())
        if (!rows.contains(index.row()))
            rows << index.row();
    for (const int row : rows) {
        bool empty = true;
        for (int column = 0; column < model->columnCount(table->rootIndex()) && empty; ++column)
            empty = model->index(row, column, table->rootIndex()).data().toString().isEmpty();
        if (empty && !table->isRowHidden(row))
            faults << QStringLiteral("%1: empty row %2 shown selected while the grid is disabled")
                          .arg(Describe(table))
                          .arg(row);
    }
}

// Every shown text of the tree under the root that does not fit.
inline QStringList ClippedTexts(const QWidget& root)
{
    QStringList faults;
    for (const QWidget* widget : root.findChildren<QWidget*>()) {
        // A window the root owns (a tool window, a list that pops up) and
        // what it holds are that window's own to look at.
        if (!widget->isVisibleTo(&root) || widget->window() != root.window())
            continue;
        if (const auto* label = qobject_cast<const QLabel*>(widget))
            CheckLabel(faults, label, &root);
        else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
            // A tab bar's own buttons and a tool bar's, which Qt draws as it
            // sees fit.
            if (!(button->parentWidget() && button->parentWidget()->inherits("QTabBar"))
                && !button->inherits("QToolBarExtension"))
                CheckButton(faults, button, &root);
        } else if (const auto* group = qobject_cast<const QGroupBox*>(widget))
            CheckGroupTitle(faults, group, &root);
        else if (const auto* combo = qobject_cast<const QComboBox*>(widget))
            CheckComboBox(faults, combo, &root);
        else if (const auto* selector = qobject_cast<const TDateTimeSelector*>(widget))
            CheckSelector(faults, selector);
        else if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(widget))
            CheckSpinBox(faults, spin);
        else if (const auto* header = qobject_cast<const QHeaderView*>(widget))
            CheckHeaderCaptions(faults, header);
        else if (const auto* view = qobject_cast<const QAbstractItemView*>(widget);
                 view && !qobject_cast<const QAbstractItemView*>(view->parentWidget())) {
            // (A view inside another, as a grid's frozen rows, is part of it.)
            if (const auto* grid = qobject_cast<const TStringGrid*>(view))
                CheckGridCaptions(faults, grid);
            else if (const auto* list = qobject_cast<const QListView*>(view))
                CheckListItems(faults, list);
            if (const auto* table = qobject_cast<const QTableView*>(view)) {
                CheckColumnsFit(faults, table, table->horizontalHeader());
                CheckColumnCaptions(faults, table);
                CheckWholeRows(faults, table);
                CheckSelectedRows(faults, table);
                CheckColumnsFill(faults, table);
            } else if (const auto* tree = qobject_cast<const QTreeView*>(view); tree && !tree->isHeaderHidden())
                CheckColumnsFit(faults, tree, tree->header());
            CheckRoomBelow(faults, view, &root);
        }
    }
    return faults;
}

// Whether the area's scroll bars bring every part of the rectangle (in the
// viewport's coordinates) into view.
inline bool WithinReach(const QMdiArea* area, const QRect& rect)
{
    const QRect room = area->viewport()->rect();
    const auto reaches = [area](const QScrollBar* bar, int before, int after) {
        if (before <= 0 && after <= 0)
            return true;
        return bar->isVisibleTo(area) && bar->value() - bar->minimum() >= before
            && bar->maximum() - bar->value() >= after;
    };
    return reaches(area->horizontalScrollBar(), room.left() - rect.left(), rect.right() - room.right())
        && reaches(area->verticalScrollBar(), room.top() - rect.top(), rect.bottom() - room.bottom());
}

inline QString Where(const QRect& rect)
{
    return QStringLiteral("%1,%2 %3").arg(rect.x()).arg(rect.y()).arg(Size(rect.size()));
}

inline QString DescribeWindow(const QWidget* window)
{
    return QStringLiteral("%1 \"%2\"").arg(QLatin1String(window->metaObject()->className()), window->windowTitle());
}

// The window areas of the root, the root itself first when it is one.
inline QList<const QMdiArea*> WindowAreas(const QWidget& root)
{
    QList<const QMdiArea*> areas;
    if (const auto* own = qobject_cast<const QMdiArea*>(&root))
        areas << own;
    for (const QMdiArea* area : root.findChildren<QMdiArea*>())
        areas << area;
    return areas;
}

// Every shown window of a window area lies where the user reaches all of
// it: inside the area, or where its scroll bars bring it into view; and a
// window of its own within its screen's available area.
inline QStringList WindowsOutOfReach(const QWidget& root)
{
    QStringList faults;
    for (const QMdiArea* area : WindowAreas(root))
        for (const QMdiSubWindow* window : area->subWindowList())
            if (window->isVisible() && !window->isMinimized() && !WithinReach(area, window->geometry()))
                faults << QStringLiteral("%1 lies beyond the window area's reach (%2 in %3)")
                              .arg(DescribeWindow(window), Where(window->geometry()), Size(area->viewport()->size()));
    if (root.isWindow() && root.isVisible()) {
        const QScreen* screen = root.screen() ? root.screen() : QGuiApplication::primaryScreen();
        if (screen && !screen->availableGeometry().contains(root.frameGeometry()))
            faults << QStringLiteral("%1 lies beyond its screen's area (%2 in %3)")
                          .arg(Describe(&root), Where(root.frameGeometry()), Where(screen->availableGeometry()));
    }
    return faults;
}

// The title bar of a window of a window area: from its top edge down to its
// contents.
inline QRect TitleBar(const QMdiSubWindow* window)
{
    const int height = window->widget() ? window->widget()->y()
                                        : window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    return QRect(window->pos(), QSize(window->width(), height));
}

// Every shown window of a window area shows its whole title bar, where the
// user takes hold of it: no window lies at another's place or over any
// part of another's title bar.
inline QStringList HiddenTitleBars(const QWidget& root)
{
    QStringList faults;
    for (const QMdiArea* area : WindowAreas(root)) {
        QList<const QMdiSubWindow*> windows;
        for (const QMdiSubWindow* window : area->subWindowList(QMdiArea::StackingOrder))
            if (window->isVisible() && !window->isMinimized())
                windows << window;
        for (qsizetype below = 0; below < windows.size(); ++below)
            for (qsizetype above = below + 1; above < windows.size(); ++above) {
                const QMdiSubWindow* lower = windows.at(below);
                const QMdiSubWindow* upper = windows.at(above);
                if (lower->pos() == upper->pos())
                    faults << QStringLiteral("%1 and %2 lie at the same place (%3)")
                                  .arg(DescribeWindow(lower), DescribeWindow(upper), Where(upper->geometry()));
                else if (upper->geometry().intersects(TitleBar(lower)))
                    faults << QStringLiteral("%1 lies over the title bar of %2 (%3 over %4)")
                                  .arg(DescribeWindow(upper), DescribeWindow(lower), Where(upper->geometry()),
                                      Where(TitleBar(lower)));
            }
    }
    return faults;
}

// Whether the widget's children are controls a view placed (a view, a
// frame, a group, a page, a scroll area's contents), rather than the parts
// of one of Qt's compound controls or of the date-time selector, whose
// fields share their borders.
inline bool HoldsPlacedControls(const QWidget* widget)
{
    for (const char* compound : { "QAbstractScrollArea", "QComboBox", "QAbstractSpinBox", "QTabBar", "QTabWidget",
             "QAbstractButton", "QLineEdit", "QAbstractSlider", "QToolBar", "QMenuBar", "QCalendarWidget",
             "QDialogButtonBox", "QStatusBar", "TDateTimeSelector" })
        if (widget->inherits(compound))
            return false;
    return true;
}

inline void CollectOverlaps(QStringList& faults, const QWidget* parent, const QWidget* root)
{
    QList<const QWidget*> controls;
    for (const QObject* child : parent->children()) {
        const auto* widget = qobject_cast<const QWidget*>(child);
        if (!widget || widget->isWindow() || !widget->isVisibleTo(root))
            continue;
        controls << widget;
    }
    if (HoldsPlacedControls(parent))
        for (qsizetype i = 0; i < controls.size(); ++i)
            for (qsizetype j = i + 1; j < controls.size(); ++j)
                if (controls[i]->geometry().intersects(controls[j]->geometry()))
                    faults << QStringLiteral("%1 and %2 overlap (%3 and %4)")
                                  .arg(Describe(controls[i]), Describe(controls[j]), Where(controls[i]->geometry()),
                                      Where(controls[j]->geometry()));
    for (const QWidget* widget : controls) {
        if (const auto* scroll = qobject_cast<const QScrollArea*>(widget)) {
            if (scroll->widget() && scroll->widget()->isVisibleTo(root))
                CollectOverlaps(faults, scroll->widget(), root);
        } else if (!qobject_cast<const QAbstractScrollArea*>(widget)) {
            CollectOverlaps(faults, widget, root);
        }
    }
}

// Every pair of shown sibling controls under the root that overlap.
inline QStringList OverlappingControls(const QWidget& root)
{
    QStringList faults;
    CollectOverlaps(faults, &root, &root);
    return faults;
}

// The part of the widget that shows through all its parents up to the
// root, scroll areas' viewports included, in the root's coordinates.
inline QRect VisibleArea(const QWidget* widget, const QWidget* root)
{
    QRect area(widget->mapTo(root, QPoint(0, 0)), widget->size());
    for (const QWidget* up = widget->parentWidget(); up && area.isValid(); up = up->parentWidget()) {
        area &= QRect(up->mapTo(root, QPoint(0, 0)), up->size());
        if (up == root)
            break;
    }
    return area;
}

// The rectangle, in the root's coordinates, that a control's text takes
// where it is drawn (a label's, the caption of a button, a check box or a
// radio button, with its picture, a group's title), as much of it as shows;
// empty for a control without one.
inline QRect DrawnText(const QWidget* widget, const QWidget* root)
{
    std::optional<TTextPlace> text;
    QRect drawn;
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        if (!label->text().trimmed().isEmpty())
            text = LabelTextPlace(label);
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        if (!button->text().trimmed().isEmpty()
            && !(widget->parentWidget() && widget->parentWidget()->inherits("QTabBar")))
            text = ButtonTextPlace(button);
    } else if (const auto* group = qobject_cast<const QGroupBox*>(widget)) {
        drawn = GroupTitleRect(group);
    }
    if (text)
        drawn = QStyle::alignedRect(widget->layoutDirection(), text->Alignment, text->Needed, text->Place);
    return drawn.translated(widget->mapTo(root, QPoint(0, 0))) & VisibleArea(widget, root);
}

// Every two shown texts under the root drawn over each other, by the
// rectangles the texts take, not the controls': a control may reach over
// another's empty part, never over its text.
inline QStringList OverlappingTexts(const QWidget& root)
{
    struct TShownText
    {
        const QWidget* Widget;
        QRect Rect;
    };
    QList<TShownText> texts;
    for (const QWidget* widget : root.findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(&root) || widget->window() != root.window())
            continue;
        if (const QRect drawn = DrawnText(widget, &root); !drawn.isEmpty())
            texts.append({ widget, drawn });
    }
    QStringList faults;
    for (qsizetype i = 0; i < texts.size(); ++i)
        for (qsizetype j = i + 1; j < texts.size(); ++j)
            if (texts.at(i).Rect.intersects(texts.at(j).Rect))
                faults << QStringLiteral("the texts of %1 and %2 are drawn over each other (%3 and %4)")
                              .arg(Describe(texts.at(i).Widget), Describe(texts.at(j).Widget), Where(texts.at(i).Rect),
                                  Where(texts.at(j).Rect));
    return faults;
}

} // namespace AppTest::LayoutRules
