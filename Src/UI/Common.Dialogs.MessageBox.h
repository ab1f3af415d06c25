#pragma once

#include "UI.Modal.h"

#include <QList>
#include <QString>

class QLabel;
class QPushButton;

enum TMsgDlgType
{
    mtWarning,
    mtError,
    mtInformation,
    mtConfirmation,
    mtCustom,
};

// The standard buttons of the message routine, in the order their specs are
// built.
enum TMsgDlgBtn
{
    mbYes,
    mbNo,
    mbOK,
    mbCancel,
};

// One button of a message box.
struct TMsgButtonSpec
{
    QString Caption;
    UI::Modal::TModalResult ModalResult = UI::Modal::mrNone;
    bool IsDefault = false; // reacts to Enter and gets the focus
    bool IsCancel = false; // reacts to Esc
    QString ImageName; // empty for none
};

// A message with the stock icon of its type and one button per spec.
class TMessageBoxForm : public TModalForm
{
    Q_OBJECT
public:
    explicit TMessageBoxForm(QWidget* parent = nullptr);

    // Shows the texts as given and returns the modal result.
    UI::Modal::TModalResult Execute(
        const QString& caption, const QString& message, TMsgDlgType dlgType, const QList<TMsgButtonSpec>& specs);

    QLabel* const IconImage;
    QLabel* const MessageLabel;
    const QList<QPushButton*>& Buttons() const { return FButtons; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void LayoutForm();

    QList<QPushButton*> FButtons;
};
