// A caption button keeps the style's whole button margin free on either
// side of its caption, in a layout and after its caption changes, where
// Qt's own size of a button with a long caption all but touches the edge.
#include "UI.CaptionButton.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QHBoxLayout>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionButton>

namespace {

// The room the button leaves beside its caption, both sides together.
int RoomBesideCaption(const QPushButton& button)
{
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    const QRect contents = button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
    return contents.width() - button.fontMetrics().size(Qt::TextShowMnemonic, button.text()).width();
}

TEST(CaptionButton, TheCaptionKeepsTheWholeMarginOnEitherSide)
{
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* button = new TCaptionButton(QString::fromUtf8("Odczytaj wersję"), &window);
    layout->addWidget(button);
    layout->addStretch(1);
    window.resize(400, 60);
    window.show();
    QApplication::processEvents();
    const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin);
    EXPECT_GE(RoomBesideCaption(*button), 2 * margin);

    // Qt's own size of the same button keeps the margin for both sides.
    QPushButton plain(button->text());
    plain.resize(plain.sizeHint());
    EXPECT_LT(RoomBesideCaption(plain), 2 * margin);

    button->setText(QStringLiteral("Read the version of the printer"));
    QApplication::processEvents();
    EXPECT_GE(RoomBesideCaption(*button), 2 * margin);

    // A short caption, or one beside a picture, keeps Qt's own size.
    button->setText(QStringLiteral("OK"));
    EXPECT_EQ(button->sizeHint(), QPushButton(QStringLiteral("OK")).sizeHint());
    QPixmap picture(16, 16);
    picture.fill(Qt::red);
    plain.setIcon(QIcon(picture));
    EXPECT_EQ(UI::CaptionButton::RoomyWidth(plain), plain.sizeHint().width());
}

} // namespace
