#pragma once

#include "Operations.Views.Generic.h"

#include <QStringList>

#include <functional>

class QCheckBox;
class TDeviceSession;

// The shape of the views that read something from the printer and list it:
// the generic read view's result memo under "Odesłane informacje", its copy
// and read buttons and its resize rule (the memo keeps its left and top,
// spans the view less twice its left and ends 8 pixels above the read
// button), kept under the dedicated view's own state section. A read
// collects its lines inside the busy runner; they replace the memo only
// after a normal return, and copying is possible exactly when there are
// lines. A failing read leaves the memo and the copy button as they were.
class TReadLinesView : public TGenericReadView
{
    Q_OBJECT
public:
    TReadLinesView(QWidget* owner, const QString& title, int resultTop);

    // "Operacja." + the class name, as every dedicated view.
    QString StateSection() const override;

protected:
    using TLinesRead = std::function<QStringList(TDeviceSession& session)>;

    // Through the busy runner with ButtonRead disabled meanwhile; true when
    // the read ran and its lines are shown, false when it was dropped
    // because another action runs. The read's exception passes on.
    bool ReadLines(const TLinesRead& read);
    // The same for a timer's read (Operations::Views::Busy::RunQuietly): no
    // wait cursor, no busy listeners, ButtonRead left as it is.
    bool ReadLinesQuietly(const TLinesRead& read);

    // A named check box at its design rectangle, stretched with the view.
    QCheckBox* AddCheck(const QString& name, const QString& caption, const QRect& design);
    // A drop-down list (no typing) with the items, the first selected.
    QComboBox* AddList(const QString& name, const QStringList& items, const QRect& design);
};
