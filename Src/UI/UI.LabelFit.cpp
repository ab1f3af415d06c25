/*
 * Walks the labels below a root object, measures each caption in the label's own font and raises
 * the height of those too low for it.
 */
#include "UI.LabelFit.h"

#include <QFontMetrics>
#include <QLabel>

namespace UI::LabelFit {

void FitLabels(QObject* root)
{
    if (!root)
        return;
    for (QLabel* label : root->findChildren<QLabel*>()) {
        if (label->property("AutoSize").toBool() || label->width() <= 0)
            continue;
        const QString text = label->text().isEmpty() ? QStringLiteral("Ągjy") : label->text();
        const QFontMetrics metrics(label->font());
        const int flags = Qt::TextShowMnemonic | (label->wordWrap() ? Qt::TextWordWrap : Qt::TextSingleLine);
        // The very tall rectangle leaves only the width to limit the text.
        const int needed = metrics.boundingRect(QRect(0, 0, label->width(), 100000), flags, text).height();
        if (needed > label->height())
            label->resize(label->width(), needed);
    }
}

} // namespace UI::LabelFit
