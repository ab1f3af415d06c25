/*
 * Holds the image source and icon names shared by the dialogs' buttons, and marks on a button
 * whether it was given an image.
 */
#include "Common.Dialogs.Theme.h"

#include <QPushButton>

namespace Common::Dialogs::Theme {

namespace {

const char* const ImageProperty = "DialogImage";

} // namespace

TDialogImages DialogImages;
QString OkImageName;
QString CancelImageName;
QString NoImageName;

void ApplyButtonImage(QPushButton* button, const QString& imageName)
{
    if (!button)
        return;
    if (DialogImages && !imageName.isEmpty()) {
        const QPixmap image = DialogImages(imageName);
        button->setIcon(QIcon(image));
        if (!image.isNull())
            button->setIconSize(image.deviceIndependentSize().toSize());
        // The mark lets layout code widen the button without examining its icon.
        button->setProperty(ImageProperty, true);
    } else {
        // Captions may arrive with leading blanks meant to part them from an image; without one
        // the blanks would push the text off centre.
        button->setText(button->text().trimmed());
        button->setProperty(ImageProperty, false);
    }
}

bool HasButtonImage(const QPushButton* button)
{
    return button && button->property(ImageProperty).toBool();
}

} // namespace Common::Dialogs::Theme
