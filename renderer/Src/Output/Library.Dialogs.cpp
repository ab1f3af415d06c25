/*
 * Asks the user a yes/no question in a modal message box, unless a hook kept in a function-local
 * static answers in its place.
 */
#include "Library.Dialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace Library::Dialogs {

namespace {

TConfirmHook& ConfirmHook()
{
    static TConfirmHook hook;
    return hook;
}

} // namespace

bool Confirmed(const QString& question, bool trueDefault)
{
    if (ConfirmHook())
        return ConfirmHook()(question, trueDefault);
    QMessageBox box(QMessageBox::Question, QStringLiteral("Potwierdź"), question, QMessageBox::NoButton,
        QApplication::activeWindow());
    QPushButton* yes = box.addButton(QStringLiteral("Tak"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("Nie"), QMessageBox::NoRole);
    box.setDefaultButton(trueDefault ? yes : no);
    box.setEscapeButton(no);
    box.exec();
    // Closing the box or pressing Esc clicks "Nie", the escape button, so anything but "Tak" comes
    // back as false.
    return box.clickedButton() == yes;
}

void SetConfirmHook(TConfirmHook hook)
{
    ConfirmHook() = std::move(hook);
}

} // namespace Library::Dialogs
