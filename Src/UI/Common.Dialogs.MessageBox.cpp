/*
 * Shows a message with an optional icon and a row of buttons made from specs. Execute fills the
 * texts, creates the buttons, lays the form out and runs it modally. The layout runs again on the
 * show event, so LayoutForm computes absolute positions from the current widgets and can be
 * repeated without drift.
 */
#include "Common.Dialogs.MessageBox.h"

#include "Common.Dialogs.Theme.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>

using UI::Modal::Scaled;

TMessageBoxForm::TMessageBoxForm(QWidget* parent)
    : TModalForm(parent)
    , IconImage(new QLabel(this))
    , MessageLabel(new QLabel(this))
{
    IconImage->setObjectName(QStringLiteral("IconImage"));
    MessageLabel->setObjectName(QStringLiteral("MessageLabel"));
    IconImage->setGeometry(16, 16, 32, 32);
    IconImage->setScaledContents(true);
    MessageLabel->move(64, 16);
    MessageLabel->setWordWrap(true);
    // Markup in a message appears literally, which also keeps the text in step with the plain-text
    // measuring in LayoutForm.
    MessageLabel->setTextFormat(Qt::PlainText);
    MessageLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    resize(400, 140);
}

UI::Modal::TModalResult TMessageBoxForm::Execute(
    const QString& caption, const QString& message, TMsgDlgType dlgType, const QList<TMsgButtonSpec>& specs)
{
    setWindowTitle(caption);
    MessageLabel->setText(message);
    // SP_CustomBase serves as the mark for "no icon"; mtCustom leaves it in place.
    QStyle::StandardPixmap icon = QStyle::SP_CustomBase;
    switch (dlgType) {
    case mtWarning:
        icon = QStyle::SP_MessageBoxWarning;
        break;
    case mtError:
        icon = QStyle::SP_MessageBoxCritical;
        break;
    case mtInformation:
        icon = QStyle::SP_MessageBoxInformation;
        break;
    case mtConfirmation:
        icon = QStyle::SP_MessageBoxQuestion;
        break;
    case mtCustom:
        break;
    }
    if (icon == QStyle::SP_CustomBase) {
        IconImage->hide();
    } else {
        const int size = Scaled(*this, 32);
        IconImage->setPixmap(style()->standardIcon(icon, nullptr, this).pixmap(size, size));
        IconImage->show();
    }
    for (const TMsgButtonSpec& spec : specs) {
        auto* button = new QPushButton(spec.Caption, this);
        // Names count from Button0, as the size is read before the append.
        button->setObjectName(QStringLiteral("Button%1").arg(FButtons.size()));
        SetButtonResult(button, spec.ModalResult, spec.IsDefault, spec.IsCancel);
        // Must precede LayoutForm, which asks HasButtonImage to widen the button. The form owns
        // the buttons as their parent; FButtons only refers to them.
        Common::Dialogs::Theme::ApplyButtonImage(button, spec.ImageName);
        FButtons.append(button);
    }
    LayoutForm();
    return UI::Modal::Execute(*this);
}

void TMessageBoxForm::showEvent(QShowEvent* event)
{
    LayoutForm();
    TModalForm::showEvent(event);
}

void TMessageBoxForm::LayoutForm()
{
    const int margin = Scaled(*this, 16);
    const int gap = Scaled(*this, 12);
    const int iconSize = Scaled(*this, 32);
    const int buttonGap = Scaled(*this, 8);
    const int buttonHeight = Scaled(*this, 42);
    // Visibility to the parent, so the layout is right also before showing.
    const bool hasIcon = !IconImage->isHidden();

    int textLeft = margin;
    if (hasIcon) {
        IconImage->setGeometry(margin, margin, iconSize, iconSize);
        textLeft = margin + iconSize + gap;
    }
    // The text wraps at the scaled 380, while the height of 1 << 20 is just a bound large enough
    // not to matter.
    const QRect measured = MessageLabel->fontMetrics().boundingRect(
        QRect(0, 0, Scaled(*this, 380), 1 << 20), Qt::TextWordWrap, MessageLabel->text());
    MessageLabel->setGeometry(textLeft, margin, measured.width(), measured.height());
    int contentBottom = margin + measured.height();
    if (hasIcon)
        contentBottom = qMax(contentBottom, margin + iconSize);

    QList<int> widths;
    int rowWidth = 0;
    for (QPushButton* button : std::as_const(FButtons)) {
        int width = fontMetrics().horizontalAdvance(button->text()) + Scaled(*this, 24);
        if (Common::Dialogs::Theme::HasButtonImage(button))
            width += Scaled(*this, 30);
        // With unscaled numbers, a caption 40 wide needs 64 and is raised to 88; with an image it
        // needs 94 and keeps that.
        width = qMax(width, Scaled(*this, 88));
        widths.append(width);
        rowWidth += width;
    }
    if (FButtons.size() > 1)
        rowWidth += buttonGap * int(FButtons.size() - 1);

    // Two buttons of 88 with a gap of 8 make a row of 184. Beside an icon, a text 100 wide needs
    // 60 + 100 + 16 = 176, the row needs 216, so the form is 216 wide and the row starts at 16.
    const int clientWidth = qMax(textLeft + measured.width() + margin, rowWidth + 2 * margin);
    int x = (clientWidth - rowWidth) / 2;
    const int y = contentBottom + gap;
    for (qsizetype i = 0; i < FButtons.size(); ++i) {
        FButtons.at(i)->setGeometry(x, y, widths.at(i), buttonHeight);
        x += widths.at(i) + buttonGap;
    }
    setFixedSize(clientWidth, contentBottom + gap + buttonHeight + margin);
    for (QPushButton* button : std::as_const(FButtons)) {
        if (button->isDefault()) {
            button->setFocus();
            break;
        }
    }
    UI::Modal::CenterOverActiveWindow(*this);
}
