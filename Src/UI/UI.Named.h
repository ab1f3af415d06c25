#pragma once

#include <QComboBox>
#include <QString>

#include <initializer_list>

// Views name the controls they make (tests and saved states find them by
// name); one helper instead of a copy in every view.
namespace UI {

// The control, named.
template <typename T> T* Named(T* control, const char* name)
{
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

// A drop-down list, named, holding the items (UTF-8 text).
inline QComboBox* NamedCombo(QWidget* parent, const char* name, std::initializer_list<const char*> items)
{
    auto* combo = Named(new QComboBox(parent), name);
    for (const char* item : items)
        combo->addItem(QString::fromUtf8(item));
    return combo;
}

} // namespace UI
