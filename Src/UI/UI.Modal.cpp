#include "UI.Modal.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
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

} // namespace UI::Modal

TModalForm::TModalForm(QWidget* parent)
    : QDialog(parent)
{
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
