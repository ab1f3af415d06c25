#include "Translation.UI.h"

#include "Common.Dialogs.h"
#include "Configuration.h"
#include "Protocol.Translation.h"
#include "Translation.h"
#include "UI.Language.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolBox>
#include <QToolButton>
#include <QTranslator>
#include <QTreeWidget>

#include <memory>
#include <optional>

namespace Translation::UI {

namespace {

// The language a text without a record was written in: the design texts of
// a new component are Polish (though code may already have put English in
// some), and at a switch every text set since the last one is in the
// language that was current before it.
struct TTextOrigin
{
    bool AtCreation;
    quint8 Previous;
};

// What a translation keeps of each text it sets: the Polish source and the
// text it showed. The next switch translates from the source as long as the
// text is still the one shown; never back through the shown text, as one
// English text may stand for several Polish ones.
struct TTextRecord
{
    QString Source;
    QString Shown;
};

QVariant RecordValue(const TTextRecord& record)
{
    return QStringList { record.Source, record.Shown };
}

std::optional<TTextRecord> RecordOf(const QVariant& value)
{
    const QStringList parts = value.toStringList();
    if (parts.size() != 2)
        return std::nullopt;
    return TTextRecord { parts.at(0), parts.at(1) };
}

// The item data role of the records of item texts.
constexpr int SourceRole = Qt::UserRole + 0x5A;

QString SourceOf(const QString& text, const TTextOrigin& origin)
{
    using Translation::LanguagePolish;
    if (!origin.AtCreation)
        return TranslateBetween(text, origin.Previous, LanguagePolish);
    if (IsDictionaryText(text, LanguagePolish))
        return text;
    return TranslateBetween(text, Translation::LanguageEnglish, LanguagePolish);
}

// Applies the dictionary to one text through its getter and setter and its
// record's loader and storer; the setter runs only when the text changes, so
// untranslated texts cause no signals.
template <typename Get, typename Set, typename Load, typename Store>
void TranslateText(const TTextOrigin& origin, Get get, Set set, Load load, Store store)
{
    const QString text = get();
    if (text.isEmpty())
        return;
    const std::optional<TTextRecord> record = RecordOf(load());
    const QString source = record && record->Shown == text ? record->Source : SourceOf(text, origin);
    const QString translated = TranslateBetween(source, Translation::LanguagePolish, Translation::GetLanguage());
    QString shown = text;
    if (translated != text) {
        set(translated);
        // As the control keeps it, should it change the text on the way.
        shown = get();
    }
    if (!record || record->Source != source || record->Shown != shown)
        store(RecordValue({ source, shown }));
}

// A text of an object kept with its record in a dynamic property named by
// the text's kind.
template <typename Get, typename Set>
void TranslateProperty(const TTextOrigin& origin, QObject* object, const QByteArray& kind, Get get, Set set)
{
    const QByteArray name = "PelmarTextSource." + kind;
    TranslateText(
        origin, get, set, [&] { return object->property(name.constData()); },
        [&](const QVariant& value) { object->setProperty(name.constData(), value); });
}

// Items are rewritten with the widget's own signals blocked and painting
// held, as a program change of item texts is no user choice.
class TItemBracket
{
public:
    explicit TItemBracket(QWidget* widget)
        : FWidget(widget)
        , FBlocker(widget)
        , FUpdates(widget->updatesEnabled())
    {
        FWidget->setUpdatesEnabled(false);
    }
    ~TItemBracket() { FWidget->setUpdatesEnabled(FUpdates); }

private:
    QWidget* FWidget;
    QSignalBlocker FBlocker;
    bool FUpdates;
};

bool IsEditControl(const QWidget* widget)
{
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QTextEdit*>(widget)
        || qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget);
}

void TranslateComboBox(const TTextOrigin& origin, QComboBox* combo)
{
    TranslateProperty(
        origin, combo, "placeholderText", [&] { return combo->placeholderText(); },
        [&](const QString& t) { combo->setPlaceholderText(t); });
    const TItemBracket bracket(combo);
    const int index = combo->currentIndex();
    // The edit text of an editable combo box is the user's typing.
    const QString editText = combo->isEditable() ? combo->currentText() : QString();
    for (int i = 0; i < combo->count(); ++i)
        if (!::UI::Language::IsItemKeptAsWritten(combo, i))
            TranslateText(
                origin, [&] { return combo->itemText(i); }, [&](const QString& t) { combo->setItemText(i, t); },
                [&] { return combo->itemData(i, SourceRole); },
                [&](const QVariant& value) { combo->setItemData(i, value, SourceRole); });
    if (combo->currentIndex() != index)
        combo->setCurrentIndex(index);
    if (combo->isEditable() && combo->currentText() != editText)
        combo->setEditText(editText);
    // The box keeps the size its first items gave it; setting the policy
    // afresh forgets it, so that a layout gives the new items their room.
    if (const QComboBox::SizeAdjustPolicy policy = combo->sizeAdjustPolicy(); policy != QComboBox::AdjustToContents) {
        combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        combo->setSizeAdjustPolicy(policy);
    }
}

// The text of a list or table item.
template <typename TItem> void TranslateItem(const TTextOrigin& origin, TItem* item)
{
    if (item->data(::UI::Language::KeptAsWrittenRole).toBool())
        return;
    TranslateText(
        origin, [&] { return item->text(); }, [&](const QString& t) { item->setText(t); },
        [&] { return item->data(SourceRole); }, [&](const QVariant& value) { item->setData(SourceRole, value); });
}

void TranslateTreeItemColumn(const TTextOrigin& origin, QTreeWidgetItem* item, int column)
{
    if (item->data(column, ::UI::Language::KeptAsWrittenRole).toBool())
        return;
    TranslateText(
        origin, [&] { return item->text(column); }, [&](const QString& t) { item->setText(column, t); },
        [&] { return item->data(column, SourceRole); },
        [&](const QVariant& value) { item->setData(column, SourceRole, value); });
}

void TranslateListWidget(const TTextOrigin& origin, QListWidget* list)
{
    const TItemBracket bracket(list);
    const int row = list->currentRow();
    for (int i = 0; i < list->count(); ++i)
        TranslateItem(origin, list->item(i));
    if (list->currentRow() != row)
        list->setCurrentRow(row, QItemSelectionModel::NoUpdate);
}

void TranslateTreeItem(const TTextOrigin& origin, QTreeWidgetItem* item)
{
    for (int column = 0; column < item->columnCount(); ++column)
        TranslateTreeItemColumn(origin, item, column);
    for (int i = 0; i < item->childCount(); ++i)
        TranslateTreeItem(origin, item->child(i));
}

void TranslateTreeWidget(const TTextOrigin& origin, QTreeWidget* tree)
{
    const TItemBracket bracket(tree);
    if (QTreeWidgetItem* header = tree->headerItem())
        for (int column = 0; column < header->columnCount(); ++column)
            TranslateTreeItemColumn(origin, header, column);
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        TranslateTreeItem(origin, tree->topLevelItem(i));
}

void TranslateTableCell(const TTextOrigin& origin, QTableWidget* table, int row, int column)
{
    if (QTableWidgetItem* item = table->item(row, column))
        TranslateItem(origin, item);
}

// A grid keeps its column and row titles either in the header items or, for
// the grid that counts its fixed rows and columns as real cells, in the
// cells of those rows and columns (properties "FixedRows", "FixedCols").
void TranslateTableWidget(const TTextOrigin& origin, QTableWidget* table)
{
    const TItemBracket bracket(table);
    for (int column = 0; column < table->columnCount(); ++column)
        if (QTableWidgetItem* item = table->horizontalHeaderItem(column))
            TranslateItem(origin, item);
    for (int row = 0; row < table->rowCount(); ++row)
        if (QTableWidgetItem* item = table->verticalHeaderItem(row))
            TranslateItem(origin, item);
    const int fixedRows = qMin(table->property("FixedRows").toInt(), table->rowCount());
    const int fixedCols = qMin(table->property("FixedCols").toInt(), table->columnCount());
    for (int row = 0; row < fixedRows; ++row)
        for (int column = 0; column < table->columnCount(); ++column)
            TranslateTableCell(origin, table, row, column);
    for (int row = qMax(fixedRows, 0); row < table->rowCount(); ++row)
        for (int column = 0; column < fixedCols; ++column)
            TranslateTableCell(origin, table, row, column);
}

void TranslateWidget(const TTextOrigin& origin, QWidget* widget)
{
    TranslateProperty(
        origin, widget, "windowTitle", [&] { return widget->windowTitle(); },
        [&](const QString& t) { widget->setWindowTitle(t); });
    TranslateProperty(
        origin, widget, "toolTip", [&] { return widget->toolTip(); }, [&](const QString& t) { widget->setToolTip(t); });

    if (IsEditControl(widget)) {
        if (auto* edit = qobject_cast<QLineEdit*>(widget))
            TranslateProperty(
                origin, widget, "placeholderText", [&] { return edit->placeholderText(); },
                [&](const QString& t) { edit->setPlaceholderText(t); });
        else if (auto* memo = qobject_cast<QTextEdit*>(widget))
            TranslateProperty(
                origin, widget, "placeholderText", [&] { return memo->placeholderText(); },
                [&](const QString& t) { memo->setPlaceholderText(t); });
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget))
            TranslateProperty(
                origin, widget, "placeholderText", [&] { return plain->placeholderText(); },
                [&](const QString& t) { plain->setPlaceholderText(t); });
        return;
    }
    // A printer's text, a module's name, a code: no words of the program.
    if (::UI::Language::IsKeptAsWritten(widget))
        return;
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        TranslateProperty(
            origin, widget, "text", [&] { return label->text(); }, [&](const QString& t) { label->setText(t); });
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        // A tool button bound to an action shows the action's text, which is
        // translated with the action.
        const auto* tool = qobject_cast<QToolButton*>(button);
        if (!tool || !tool->defaultAction())
            TranslateProperty(
                origin, widget, "text", [&] { return button->text(); }, [&](const QString& t) { button->setText(t); });
    } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        TranslateProperty(
            origin, widget, "title", [&] { return group->title(); }, [&](const QString& t) { group->setTitle(t); });
    } else if (auto* menu = qobject_cast<QMenu*>(widget)) {
        TranslateProperty(
            origin, widget, "title", [&] { return menu->title(); }, [&](const QString& t) { menu->setTitle(t); });
    } else if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
        for (int i = 0; i < tabs->count(); ++i) {
            const QByteArray tab = "tab" + QByteArray::number(i);
            TranslateProperty(
                origin, widget, tab + ".text", [&] { return tabs->tabText(i); },
                [&](const QString& t) { tabs->setTabText(i, t); });
            TranslateProperty(
                origin, widget, tab + ".toolTip", [&] { return tabs->tabToolTip(i); },
                [&](const QString& t) { tabs->setTabToolTip(i, t); });
        }
    } else if (auto* toolBox = qobject_cast<QToolBox*>(widget)) {
        for (int i = 0; i < toolBox->count(); ++i) {
            const QByteArray item = "item" + QByteArray::number(i);
            TranslateProperty(
                origin, widget, item + ".text", [&] { return toolBox->itemText(i); },
                [&](const QString& t) { toolBox->setItemText(i, t); });
            TranslateProperty(
                origin, widget, item + ".toolTip", [&] { return toolBox->itemToolTip(i); },
                [&](const QString& t) { toolBox->setItemToolTip(i, t); });
        }
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        TranslateComboBox(origin, combo);
    } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
        TranslateListWidget(origin, list);
    } else if (auto* tree = qobject_cast<QTreeWidget*>(widget)) {
        TranslateTreeWidget(origin, tree);
    } else if (auto* table = qobject_cast<QTableWidget*>(widget)) {
        TranslateTableWidget(origin, table);
    }
}

void TranslateAction(const TTextOrigin& origin, QAction* action)
{
    // A menu's own action carries the menu title, translated with the menu.
    if (action->menu() && action->parent() == action->menu())
        return;
    // An action without a tool tip of its own derives it from its text; that
    // must keep following the text rather than be fixed in Polish.
    const QAction probe(action->text());
    const bool ownToolTip = action->toolTip() != probe.toolTip();
    TranslateProperty(
        origin, action, "text", [&] { return action->text(); }, [&](const QString& t) { action->setText(t); });
    if (ownToolTip)
        TranslateProperty(
            origin, action, "toolTip", [&] { return action->toolTip(); },
            [&](const QString& t) { action->setToolTip(t); });
    TranslateProperty(
        origin, action, "statusTip", [&] { return action->statusTip(); },
        [&](const QString& t) { action->setStatusTip(t); });
}

void TranslateTree(const TTextOrigin& origin, QObject* object)
{
    if (auto* widget = qobject_cast<QWidget*>(object))
        TranslateWidget(origin, widget);
    else if (auto* action = qobject_cast<QAction*>(object))
        TranslateAction(origin, action);
    const QObjectList children = object->children();
    for (QObject* child : children)
        TranslateTree(origin, child);
}

void RelayoutTree(QObject* object)
{
    if (auto* widget = qobject_cast<QWidget*>(object)) {
        if (QLayout* layout = widget->layout())
            layout->invalidate();
        widget->updateGeometry();
        // Forms and frames that place their controls in code do it on a
        // size change, so each widget gets one with its current size.
        QResizeEvent event(widget->size(), widget->size());
        QCoreApplication::sendEvent(widget, &event);
    }
    const QObjectList children = object->children();
    for (QObject* child : children)
        RelayoutTree(child);
}

} // namespace

void TranslateComponent(QObject* component)
{
    if (!component || !Translation::IsTranslating())
        return;
    TranslateTree({ true, Translation::LanguagePolish }, component);
}

void RelayoutComponent(QObject* component)
{
    if (component)
        RelayoutTree(component);
}

void InstallTranslationHooks()
{
    Protocol::Translation::TranslateHook = &Translation::Translate;
    Common::Dialogs::DialogTranslateHook = [](const QString& text) { return Translation::Translate(text); };
    ::UI::Language::ComponentTranslateHook = [](QObject* component) { TranslateComponent(component); };
}

void TranslateDialogButtons()
{
    auto& captions = Common::Dialogs::MsgButtonCaptions;
    captions[mbYes] = Translate("Tak");
    captions[mbNo] = Translate("Nie");
    captions[mbOK] = Translate("OK");
    captions[mbCancel] = Translate("Anuluj");
}

void ApplyToolkitLanguage(quint8 language)
{
    // The toolkit speaks English by itself; Polish needs its catalogue.
    static QPointer<QTranslator> polish;
    if (language != Translation::LanguagePolish) {
        if (polish) {
            QCoreApplication::removeTranslator(polish);
            delete polish;
        }
        return;
    }
    if (polish || !QCoreApplication::instance())
        return;
    auto translator = std::make_unique<QTranslator>();
    // A catalogue beside the program, like the dictionary, goes first.
    const QString name = QStringLiteral("qtbase_pl");
    if (!translator->load(name, QCoreApplication::applicationDirPath())
        && !translator->load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return;
    polish = translator.release();
    polish->setParent(QCoreApplication::instance());
    QCoreApplication::installTranslator(polish);
}

void SetLanguage(quint8 language)
{
    const quint8 previous = Translation::GetLanguage();
    if (language == previous)
        return;
    InstallTranslationHooks();
    Translation::SetLanguage(language);
    ApplyToolkitLanguage(language);
    Configuration::Config().WriteInteger(Configuration::Program::Section, Configuration::Program::Jezyk, language);
    TranslateDialogButtons();
    // Windows with a parent are reached through it.
    const TTextOrigin shownBefore { false, previous };
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (window->parentWidget())
            continue;
        TranslateTree(shownBefore, window);
        RelayoutComponent(window);
    }
    ::UI::Language::NotifyLanguageListeners();
}

void ApplyStartupLanguage()
{
    InstallTranslationHooks();
    const int language
        = Configuration::Config().ReadInteger(Configuration::Program::Section, Configuration::Program::Jezyk, 0);
    // Polish until English has really been switched to.
    ApplyToolkitLanguage(Translation::LanguagePolish);
    if (language != Translation::LanguageEnglish)
        return;
    Translation::SetLanguage(Translation::LanguageEnglish);
    ApplyToolkitLanguage(Translation::LanguageEnglish);
    TranslateDialogButtons();
}

} // namespace Translation::UI
