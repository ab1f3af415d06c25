#pragma once

#include <QPixmap>
#include <QString>

#include <functional>

class QPushButton;

// Button images of the dialogs. Unset until the operations window or the
// recording list window points them at the recorder's images; until then the
// dialogs' buttons show text only.
namespace Common::Dialogs::Theme {

// The picture of a named icon at the image list's size.
using TDialogImages = std::function<QPixmap(const QString& imageName)>;

extern TDialogImages DialogImages;
extern QString OkImageName;
extern QString CancelImageName;
// The picture of a message box's "Nie", which declines without cancelling
// anything; without one it shows the cancel picture.
extern QString NoImageName;

// With images and a name set the button shows the image left of its caption;
// otherwise its caption loses surrounding blanks. A null button is ignored.
void ApplyButtonImage(QPushButton* button, const QString& imageName);

// Whether ApplyButtonImage gave the button an image (it is then wider).
bool HasButtonImage(const QPushButton* button);

} // namespace Common::Dialogs::Theme
