#include "UI.Modal.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

namespace UI::Modal {

TModalHook ExecuteModalHook = [](QDialog& dialog) { return dialog.exec(); };

int Execute(QDialog& dialog)
{
    if (ExecuteModalHook)
        return ExecuteModalHook(dialog);
    return dialog.exec();
}

int Scaled(const QWidget& widget, int pixels)
{
    return pixels * widget.logicalDpiX() / 96;
}

void CenterOverMainWindow(QWidget& form)
{
    const QWidget* mainWindow = nullptr;
    for (const QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<const QMainWindow*>(widget) && widget->isVisible()) {
            mainWindow = widget;
            break;
        }
    }
    QRect area;
    if (mainWindow) {
        area = mainWindow->frameGeometry();
    } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        area = screen->availableGeometry();
    } else {
        return;
    }
    form.move(area.left() + (area.width() - form.width()) / 2, area.top() + (area.height() - form.height()) / 2);
}

void CenterOverOwner(QWidget& form, const QWidget* owner)
{
    if (!owner) {
        CenterOverMainWindow(form);
        return;
    }
    const QRect area = owner->window()->frameGeometry();
    form.move(area.left() + (area.width() - form.width()) / 2, area.top() + (area.height() - form.height()) / 2);
}

void CenterOverActiveWindow(QWidget& form)
{
    const QWidget* active = QApplication::activeModalWidget();
    if (!active || active == &form)
        active = QApplication::activeWindow();
    if (!active || active == &form || !active->isVisible()) {
        CenterOverMainWindow(form);
        return;
    }
    CenterOverOwner(form, active);
}

namespace {

// Qt makes a dialog's push button its default once the button has had the
// focus, and the first one the default when the dialog shows: Enter in any
// field then pressed a button the user had only passed through. Here a
// button is the default only when its form makes it so, and a focused
// button answers Enter itself. Qt's own dialogs (their buttons in a button
// box) keep Qt's rule, which their accept button relies on.
class TDefaultButtonRule : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Polish && event->type() != QEvent::KeyPress)
            return false;
        auto* button = qobject_cast<QPushButton*>(watched);
        if (!button || qobject_cast<QDialogButtonBox*>(button->parentWidget()))
            return false;
        if (event->type() == QEvent::Polish) {
            button->setAutoDefault(false);
            return false;
        }
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = (key->key() == Qt::Key_Return && key->modifiers() == Qt::NoModifier)
            || (key->key() == Qt::Key_Enter && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier);
        // A default or auto-default button clicks itself; outside a dialog
        // Enter presses no button.
        if (!enter || button->isDefault() || button->autoDefault() || !qobject_cast<QDialog*>(button->window()))
            return false;
        button->click();
        return true;
    }
};

} // namespace

void InstallDefaultButtonRule()
{
    static QPointer<QObject> rule;
    if (rule || !qApp)
        return;
    rule = new TDefaultButtonRule(qApp);
    qApp->installEventFilter(rule);
}

} // namespace UI::Modal

TModalForm::TModalForm(QWidget* parent)
    : QDialog(parent)
{
    UI::Modal::InstallDefaultButtonRule();
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
}

void TModalForm::SetButtonResult(QAbstractButton* button, UI::Modal::TModalResult result, bool isDefault, bool isCancel)
{
    connect(button, &QAbstractButton::clicked, this, [this, result] { done(result); });
    if (auto* pushButton = qobject_cast<QPushButton*>(button))
        pushButton->setDefault(isDefault);
    if (isDefault)
        button->setFocus();
    // Esc presses the first cancel button.
    if (isCancel && !FCancelButton)
        FCancelButton = button;
}

void TModalForm::reject()
{
    // The close box: closing a modal form that way answers cancel.
    done(UI::Modal::mrCancel);
}

void TModalForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (FCancelButton && FCancelButton->isEnabled())
            FCancelButton->click();
        return;
    }
    QDialog::keyPressEvent(event);
}
