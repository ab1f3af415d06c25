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

namespace Translation::UI {

namespace {

// Applies the dictionary to one text through its getter and setter; the
// setter runs only when the text changes, so untranslated texts cause no
// signals.
template <typename Get, typename Set> void TranslateText(Get get, Set set)
{
    const QString text = get();
    if (text.isEmpty())
        return;
    const QString translated = Translate(text);
    if (translated != text)
        set(translated);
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

void TranslateComboBox(QComboBox* combo)
{
    TranslateText([&] { return combo->placeholderText(); }, [&](const QString& t) { combo->setPlaceholderText(t); });
    const TItemBracket bracket(combo);
    const int index = combo->currentIndex();
    // The edit text of an editable combo box is the user's typing.
    const QString editText = combo->isEditable() ? combo->currentText() : QString();
    for (int i = 0; i < combo->count(); ++i)
        TranslateText([&] { return combo->itemText(i); }, [&](const QString& t) { combo->setItemText(i, t); });
    if (combo->currentIndex() != index)
        combo->setCurrentIndex(index);
    if (combo->isEditable() && combo->currentText() != editText)
        combo->setEditText(editText);
}

void TranslateListWidget(QListWidget* list)
{
    const TItemBracket bracket(list);
    const int row = list->currentRow();
    for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem* item = list->item(i);
        TranslateText([&] { return item->text(); }, [&](const QString& t) { item->setText(t); });
    }
    if (list->currentRow() != row)
        list->setCurrentRow(row, QItemSelectionModel::NoUpdate);
}

void TranslateTreeItem(QTreeWidgetItem* item)
{
    for (int column = 0; column < item->columnCount(); ++column)
        TranslateText([&] { return item->text(column); }, [&](const QString& t) { item->setText(column, t); });
    for (int i = 0; i < item->childCount(); ++i)
        TranslateTreeItem(item->child(i));
}

void TranslateTreeWidget(QTreeWidget* tree)
{
    const TItemBracket bracket(tree);
    if (QTreeWidgetItem* header = tree->headerItem())
        for (int column = 0; column < header->columnCount(); ++column)
            TranslateText([&] { return header->text(column); }, [&](const QString& t) { header->setText(column, t); });
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        TranslateTreeItem(tree->topLevelItem(i));
}

void TranslateTableCell(QTableWidget* table, int row, int column)
{
    if (QTableWidgetItem* item = table->item(row, column))
        TranslateText([&] { return item->text(); }, [&](const QString& t) { item->setText(t); });
}

// A grid keeps its column and row titles either in the header items or, for
// the grid that counts its fixed rows and columns as real cells, in the
// cells of those rows and columns (properties "FixedRows", "FixedCols").
void TranslateTableWidget(QTableWidget* table)
{
    const TItemBracket bracket(table);
    for (int column = 0; column < table->columnCount(); ++column)
        if (QTableWidgetItem* item = table->horizontalHeaderItem(column))
            TranslateText([&] { return item->text(); }, [&](const QString& t) { item->setText(t); });
    for (int row = 0; row < table->rowCount(); ++row)
        if (QTableWidgetItem* item = table->verticalHeaderItem(row))
            TranslateText([&] { return item->text(); }, [&](const QString& t) { item->setText(t); });
    const int fixedRows = qMin(table->property("FixedRows").toInt(), table->rowCount());
    const int fixedCols = qMin(table->property("FixedCols").toInt(), table->columnCount());
    for (int row = 0; row < fixedRows; ++row)
        for (int column = 0; column < table->columnCount(); ++column)
            TranslateTableCell(table, row, column);
    for (int row = qMax(fixedRows, 0); row < table->rowCount(); ++row)
        for (int column = 0; column < fixedCols; ++column)
            TranslateTableCell(table, row, column);
}

void TranslateWidget(QWidget* widget)
{
    TranslateText([&] { return widget->windowTitle(); }, [&](const QString& t) { widget->setWindowTitle(t); });
    TranslateText([&] { return widget->toolTip(); }, [&](const QString& t) { widget->setToolTip(t); });

    if (IsEditControl(widget)) {
        if (auto* edit = qobject_cast<QLineEdit*>(widget))
            TranslateText(
                [&] { return edit->placeholderText(); }, [&](const QString& t) { edit->setPlaceholderText(t); });
        else if (auto* memo = qobject_cast<QTextEdit*>(widget))
            TranslateText(
                [&] { return memo->placeholderText(); }, [&](const QString& t) { memo->setPlaceholderText(t); });
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget))
            TranslateText(
                [&] { return plain->placeholderText(); }, [&](const QString& t) { plain->setPlaceholderText(t); });
        return;
    }
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        TranslateText([&] { return label->text(); }, [&](const QString& t) { label->setText(t); });
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        // A tool button bound to an action shows the action's text, which is
        // translated with the action.
        const auto* tool = qobject_cast<QToolButton*>(button);
        if (!tool || !tool->defaultAction())
            TranslateText([&] { return button->text(); }, [&](const QString& t) { button->setText(t); });
    } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        TranslateText([&] { return group->title(); }, [&](const QString& t) { group->setTitle(t); });
    } else if (auto* menu = qobject_cast<QMenu*>(widget)) {
        TranslateText([&] { return menu->title(); }, [&](const QString& t) { menu->setTitle(t); });
    } else if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
        for (int i = 0; i < tabs->count(); ++i) {
            TranslateText([&] { return tabs->tabText(i); }, [&](const QString& t) { tabs->setTabText(i, t); });
            TranslateText([&] { return tabs->tabToolTip(i); }, [&](const QString& t) { tabs->setTabToolTip(i, t); });
        }
    } else if (auto* toolBox = qobject_cast<QToolBox*>(widget)) {
        for (int i = 0; i < toolBox->count(); ++i) {
            TranslateText([&] { return toolBox->itemText(i); }, [&](const QString& t) { toolBox->setItemText(i, t); });
            TranslateText(
                [&] { return toolBox->itemToolTip(i); }, [&](const QString& t) { toolBox->setItemToolTip(i, t); });
        }
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        TranslateComboBox(combo);
    } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
        TranslateListWidget(list);
    } else if (auto* tree = qobject_cast<QTreeWidget*>(widget)) {
        TranslateTreeWidget(tree);
    } else if (auto* table = qobject_cast<QTableWidget*>(widget)) {
        TranslateTableWidget(table);
    }
}

void TranslateAction(QAction* action)
{
    // A menu's own action carries the menu title, translated with the menu.
    if (action->menu() && action->parent() == action->menu())
        return;
    // An action without a tool tip of its own derives it from its text; that
    // must keep following the text rather than be fixed in Polish.
    const QAction probe(action->text());
    const bool ownToolTip = action->toolTip() != probe.toolTip();
    TranslateText([&] { return action->text(); }, [&](const QString& t) { action->setText(t); });
    if (ownToolTip)
        TranslateText([&] { return action->toolTip(); }, [&](const QString& t) { action->setToolTip(t); });
    TranslateText([&] { return action->statusTip(); }, [&](const QString& t) { action->setStatusTip(t); });
}

void TranslateTree(QObject* object)
{
    if (auto* widget = qobject_cast<QWidget*>(object))
        TranslateWidget(widget);
    else if (auto* action = qobject_cast<QAction*>(object))
        TranslateAction(action);
    const QObjectList children = object->children();
    for (QObject* child : children)
        TranslateTree(child);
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
    TranslateTree(component);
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
    if (language == Translation::GetLanguage())
        return;
    InstallTranslationHooks();
    Translation::SetLanguage(language);
    ApplyToolkitLanguage(language);
    Configuration::Config().WriteInteger(Configuration::Program::Section, Configuration::Program::Jezyk, language);
    TranslateDialogButtons();
    // Windows with a parent are reached through it.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (window->parentWidget())
            continue;
        TranslateComponent(window);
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
