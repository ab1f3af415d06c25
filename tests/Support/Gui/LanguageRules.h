#pragma once

#include "Translation.h"
#include "UI.Language.h"
#include "UI.StringGrid.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStringList>
#include <QTabBar>
#include <QTableWidget>
#include <QTextDocument>
#include <QTextEdit>
#include <QTreeWidget>

#include <array>
#include <vector>

// The rule of a window's language: after a switch, no text it shows is a
// text of the language it left, whole, as a template filled in, or as a
// prefix with something after it. Values that are no words of the program
// (a printer's text, a module's name, a code) are marked as such by the
// program and stay as they are.
namespace AppTest::LanguageRules {

// The texts of one language of the built-in dictionary, sorted for the
// rule: templates with their conversions, and prefixes that code completes.
class TLanguageTexts
{
public:
    explicit TLanguageTexts(quint8 language)
        : FLanguage(language)
    {
        QFile file(QStringLiteral(":/Dictionary_TXT"));
        if (!file.open(QIODevice::ReadOnly))
            return;
        const QString prefix
            = language == Translation::LanguagePolish ? QStringLiteral("PLK: \"") : QStringLiteral("ENU: \"");
        for (const QString& line : Translation::DictionaryLinesFromBytes(file.readAll())) {
            if (!line.startsWith(prefix) || !line.endsWith(QLatin1Char('"')))
                continue;
            QString text = line.mid(prefix.size(), line.size() - prefix.size() - 1);
            text.replace(QLatin1String("<CRLF>"), QLatin1String("\r\n"));
            text.replace(QLatin1String("<NBSP>"), QString(QChar(0x00A0)));
            AddText(text);
        }
    }

    quint8 Language() const { return FLanguage; }

    // The text is written in the language: a dictionary text of it, or one
    // of its templates or prefixes filled in.
    bool Holds(const QString& text) const
    {
        if (Translation::IsDictionaryText(text, FLanguage))
            return true;
        for (const TTemplate& pattern : FTemplates)
            if (text.startsWith(pattern.Lead) && pattern.Expression.match(text).hasMatch())
                return true;
        for (const QString& prefix : FPrefixes)
            if (text.size() > prefix.size() && text.startsWith(prefix))
                return true;
        return false;
    }

private:
    struct TTemplate
    {
        QString Lead;
        QRegularExpression Expression;
    };

    // A template or prefix needs a word of its own to say its language.
    static bool HasWord(const QString& text)
    {
        static const QRegularExpression word(QStringLiteral("\\p{L}{3}"));
        return word.match(text).hasMatch();
    }

    void AddText(const QString& text)
    {
        static const QRegularExpression conversion(QStringLiteral("%-?\\d*(?:\\.\\d+)?[sdufxXe]"));
        if (text.contains(conversion)) {
            QString pattern;
            qsizetype from = 0;
            QString lead;
            auto match = conversion.globalMatch(text);
            while (match.hasNext()) {
                const QRegularExpressionMatch found = match.next();
                const QString literal = text.mid(from, found.capturedStart() - from);
                if (from == 0)
                    lead = literal;
                pattern += QRegularExpression::escape(literal);
                const QChar kind = found.captured().back();
                pattern += kind == u'd' || kind == u'u' ? QStringLiteral("-?\\d+")
                    : kind == u'x' || kind == u'X'      ? QStringLiteral("[0-9A-Fa-f]+")
                    : kind == u'f' || kind == u'e'      ? QStringLiteral("-?[\\d.,]+")
                                                        : QStringLiteral(".*");
                from = found.capturedEnd();
            }
            const QString literals = QString(text).remove(conversion);
            if (HasWord(literals))
                FTemplates.push_back({ lead,
                    QRegularExpression(QStringLiteral("\\A") + pattern + QRegularExpression::escape(text.mid(from))
                            + QStringLiteral("\\z"),
                        QRegularExpression::DotMatchesEverythingOption) });
        } else if (text.endsWith(QLatin1Char(' ')) && HasWord(text)) {
            FPrefixes << text;
        }
    }

    quint8 FLanguage;
    std::vector<TTemplate> FTemplates;
    QStringList FPrefixes;
};

inline const TLanguageTexts& LanguageTexts(quint8 language)
{
    static const std::array<TLanguageTexts, 2> texts { TLanguageTexts(Translation::LanguagePolish),
        TLanguageTexts(Translation::LanguageEnglish) };
    return texts.at(language == Translation::LanguageEnglish ? 1 : 0);
}

// A text of the language left that is none of the current one: its words
// stayed behind.
inline bool IsLeftBehind(const QString& shown, quint8 language)
{
    const QString text = Translation::StripAccelerators(shown).trimmed();
    if (text.isEmpty())
        return false;
    const TLanguageTexts& current = LanguageTexts(language);
    const TLanguageTexts& left = LanguageTexts(
        language == Translation::LanguageEnglish ? Translation::LanguagePolish : Translation::LanguageEnglish);
    const auto behind = [&](const QString& part) {
        if (!left.Holds(part) || current.Holds(part))
            return false;
        // A dictionary text that the other language writes the same way is
        // of both; a template or prefix filled in the dictionary cannot turn.
        return !Translation::IsDictionaryText(part, left.Language())
            || Translation::TranslateBetween(part, left.Language(), language) != part;
    };
    if (behind(text) || behind(Translation::StripAccelerators(shown)))
        return true;
    // Lines a label or a caption puts one under another.
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("[\\r\\n]+")), Qt::SkipEmptyParts);
    return lines.size() > 1
        && std::any_of(lines.begin(), lines.end(), [&](const QString& line) { return behind(line.trimmed()); });
}

// One text a control shows, with the control it belongs to.
struct TShownText
{
    const QWidget* Control;
    QString Kind;
    QString Text;
};

inline bool IsEdit(const QWidget* widget)
{
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QTextEdit*>(widget)
        || qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget);
}

// Whether the widget is a window of its own below the root, or lies in one.
inline bool OpensApart(const QWidget* widget, const QWidget& root)
{
    for (; widget && widget != &root; widget = widget->parentWidget())
        if (widget->isWindow())
            return true;
    return false;
}

// Whether a text of a control or of one of its items is a value the
// program keeps as written.
inline bool IsKept(const QWidget* widget)
{
    return UI::Language::IsKeptAsWritten(widget);
}

// Every text the tree under the root shows in words of the program, on
// every page, shown now or not: titles, hints, captions, items, headers and
// a grid's fixed cells and what a line edit shows. What a memo holds and a
// grid's data cells are left out, and so are the windows it opens.
inline std::vector<TShownText> ShownTexts(const QWidget& root)
{
    std::vector<TShownText> texts;
    const auto add = [&](const QWidget* control, const char* kind, const QString& text) {
        if (!text.isEmpty())
            texts.push_back({ control, QLatin1String(kind), text });
    };
    add(&root, "window title", root.windowTitle());
    QList<QWidget*> widgets = root.findChildren<QWidget*>();
    widgets.prepend(const_cast<QWidget*>(&root));
    for (const QWidget* widget : widgets) {
        if (OpensApart(widget, root))
            continue;
        if (IsKept(widget))
            continue;
        add(widget, "hint", widget->toolTip());
        if (IsEdit(widget)) {
            if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) {
                add(widget, "place holder", edit->placeholderText());
                // An edit's own text that the program wrote, a prompt to
                // type over, is in words of the program too; what a user
                // typed or a value is never a dictionary text of the other
                // language alone.
                if (edit->echoMode() == QLineEdit::Normal)
                    add(widget, "text", edit->text());
            }
            continue;
        }
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            QString text = label->text();
            if (label->textFormat() == Qt::RichText
                || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text))) {
                QTextDocument document;
                document.setHtml(text);
                text = document.toPlainText();
            }
            add(widget, "text", text);
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
            add(widget, "text", button->text());
        } else if (const auto* group = qobject_cast<const QGroupBox*>(widget)) {
            add(widget, "title", group->title());
        } else if (const auto* tabs = qobject_cast<const QTabBar*>(widget)) {
            for (int i = 0; i < tabs->count(); ++i)
                add(widget, "tab", tabs->tabText(i));
        } else if (const auto* combo = qobject_cast<const QComboBox*>(widget)) {
            for (int i = 0; i < combo->count(); ++i)
                if (!UI::Language::IsItemKeptAsWritten(combo, i))
                    add(widget, "item", combo->itemText(i));
        } else if (const auto* list = qobject_cast<const QListWidget*>(widget)) {
            for (int i = 0; i < list->count(); ++i)
                if (!list->item(i)->data(UI::Language::KeptAsWrittenRole).toBool())
                    add(widget, "item", list->item(i)->text());
        } else if (const auto* tree = qobject_cast<const QTreeWidget*>(widget)) {
            const QTreeWidgetItem* header = tree->headerItem();
            for (int column = 0; header && column < header->columnCount(); ++column)
                add(widget, "column", header->text(column));
            std::vector<const QTreeWidgetItem*> items;
            for (int i = 0; i < tree->topLevelItemCount(); ++i)
                items.push_back(tree->topLevelItem(i));
            while (!items.empty()) {
                const QTreeWidgetItem* item = items.back();
                items.pop_back();
                for (int column = 0; column < item->columnCount(); ++column)
                    if (!item->data(column, UI::Language::KeptAsWrittenRole).toBool())
                        add(widget, "item", item->text(column));
                for (int i = 0; i < item->childCount(); ++i)
                    items.push_back(item->child(i));
            }
        } else if (const auto* table = qobject_cast<const QTableWidget*>(widget)) {
            for (int column = 0; column < table->columnCount(); ++column)
                if (const QTableWidgetItem* item = table->horizontalHeaderItem(column))
                    add(widget, "column", item->text());
            for (int row = 0; row < table->rowCount(); ++row)
                if (const QTableWidgetItem* item = table->verticalHeaderItem(row))
                    add(widget, "row", item->text());
            if (const auto* grid = qobject_cast<const TStringGrid*>(table))
                for (int row = 0; row < grid->RowCount(); ++row)
                    for (int col = 0; col < grid->ColCount(); ++col)
                        if (row < grid->FixedRows() || col < grid->FixedCols())
                            if (const QTableWidgetItem* item = grid->item(row, col);
                                item && !item->data(UI::Language::KeptAsWrittenRole).toBool())
                                add(widget, "caption", item->text());
        }
    }
    return texts;
}

// Every text under the root that stayed in the other language, one line
// each naming the control.
inline QStringList TextsLeftBehind(const QWidget& root, quint8 language)
{
    QStringList faults;
    for (const TShownText& shown : ShownTexts(root))
        if (IsLeftBehind(shown.Text, language)) {
            QString name = QLatin1String(shown.Control->metaObject()->className());
            if (!shown.Control->objectName().isEmpty())
                name += QLatin1Char(' ') + shown.Control->objectName();
            faults << QStringLiteral("%1: %2 \"%3\" is not in the window's language")
                          .arg(name, shown.Kind, shown.Text.simplified());
        }
    return faults;
}

} // namespace AppTest::LanguageRules
