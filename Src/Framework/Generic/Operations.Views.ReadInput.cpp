/*
 * Lets the user type one or two values and sends a read request built from them when the read
 * button is clicked. Configure stores the spec that sets the captions, the number of rows, the
 * request and the parsing of the reply, so it has to run before the first click.
 */
#include "Operations.Views.ReadInput.h"

#include "App.ExceptionGuard.h"
#include "Device.Session.h"
#include "Translation.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TReadInputView::TReadInputView(QWidget* owner)
    : TGenericReadView(owner, 122, ButtonLeft2)
    , Label1(AddLabel(QStringLiteral("Label1"), QStringLiteral(TRANSLATABLE("Pole")), 4, 28))
    , Edit1(AddEdit(QStringLiteral("Edit1"), QRect(4, 46, 435, 23)))
    , Label2(AddLabel(QStringLiteral("Label2"), QStringLiteral(TRANSLATABLE("Pole")), 4, 76))
    , Edit2(AddEdit(QStringLiteral("Edit2"), QRect(4, 94, 435, 23)))
{
    connect(ButtonRead, &QPushButton::clicked, this, App::ExceptionGuard::Slot([this] { ButtonReadClick(); }));
}

void TReadInputView::Configure(int operationId, const QString& title, const TReadInputSpec& spec)
{
    FOperationId = operationId;
    FSpec = spec;
    Title->setText(title);
    if (!spec.Fields.isEmpty()) {
        Label1->setText(spec.Fields[0].Caption);
        Edit1->setText(spec.Fields[0].DefaultText);
    }
    if (spec.Fields.size() < 2) {
        Label2->setVisible(false);
        Edit2->setVisible(false);
        // The shift is the distance between the two label rows: 76 - 28 = 48 with the positions
        // given in the constructor.
        MoveResultUp(Label2->y() - Label1->y());
    } else {
        Label2->setText(spec.Fields[1].Caption);
        Edit2->setText(spec.Fields[1].DefaultText);
        Label2->setVisible(true);
        Edit2->setVisible(true);
    }
}

void TReadInputView::ButtonReadClick()
{
    // The test is for fewer than two fields, so a spec without fields still passes one value, the
    // text of Edit1.
    const QStringList values
        = FSpec.Fields.size() < 2 ? QStringList { Edit1->text() } : QStringList { Edit1->text(), Edit2->text() };
    ReadAndShow(
        [&](const TDeviceSession& session) {
            return Protocol::Commands::Reads::BuildReadInputRequest(FSpec, values, session.OutputCodePage());
        },
        true, FSpec.ResponseHasCRC, FSpec.Parse);
}
