#pragma once

#include <QString>

// Views name the controls they make (tests and saved states find them by
// name); one helper instead of a copy in every view.
namespace UI {

// The control, named.
template <typename T> T* Named(T* control, const char* name)
{
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

} // namespace UI
