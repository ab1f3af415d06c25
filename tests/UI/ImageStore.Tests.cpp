/*
 * Exercises the icon store through its four image lists: lookup by name and index, the switch
 * between the full and the simplified picture set, the switch between normal and small sizes, and
 * the controls that follow both. The fixture makes a fresh store for each of its tests. A store is
 * the one ImageStore::Store() returns for as long as it lives, so the test that must begin without
 * a store uses plain TEST instead of the fixture.
 */
#include "ImageStore.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QImage>
#include <QPushButton>

#include <memory>

namespace {

// Share of pixels that are not fully transparent.
double Coverage(const QPixmap& pixmap)
{
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            opaque += qAlpha(image.pixel(x, y)) > 0;
    // Needs a pixmap that is not empty, as 0 pixels would give 0.0 / 0, which is not a number; the
    // caller asserts isNull() is false first. With 32 x 32 = 1024 pixels, the limit of 0.04 used
    // below asks for at least 41 visible ones.
    return double(opaque) / (image.width() * image.height());
}

// Brings pictures to one format before they are compared, because two QImages of different formats
// are unequal even when they look the same.
QImage Picture(const QIcon& icon, QSize size)
{
    return icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
}

class ImageStoreTest : public ::testing::Test
{
protected:
    std::unique_ptr<TImageStore> Store = std::make_unique<TImageStore>();

    // The order is part of the contract: the size test pairs each position with an expected size,
    // so a list added or moved here needs the same change in both of its arrays.
    std::vector<TImageList*> Lists()
    {
        return { &Store->ButtonImages(), &Store->ToolbarImages(), &Store->MenuImages(), &Store->RecorderImages() };
    }
};

TEST_F(ImageStoreTest, EveryIconLoadsByNameInBothSetsAndBothSizes)
{
    const QStringList& names = ImageStore::IconNames();
    // Asserted, not just expected, since at(124) below would be out of range on a shorter list.
    ASSERT_EQ(names.size(), 126);
    EXPECT_EQ(names.first(), "dropimagehere");
    EXPECT_EQ(names.at(124), "fiscalprinterzerocash");
    EXPECT_EQ(names.last(), "fiscalprinterno");

    TImageList& list = Store->ButtonImages();
    for (const bool simple : { false, true }) {
        // The second pass switches the set while the lists are still small from the end of the
        // first pass, so both starting sizes are covered.
        Store->ApplyIconStyle(simple);
        for (const bool small : { false, true }) {
            Store->ApplyIconSize(small);
            const QSize expected = small ? QSize(22, 22) : QSize(32, 32);
            ASSERT_EQ(list.Size(), expected);
            for (const QString& name : names) {
                const QPixmap pixmap = list.Pixmap(name);
                ASSERT_FALSE(pixmap.isNull()) << name.toStdString() << (simple ? " simple" : " full");
                EXPECT_EQ(pixmap.deviceIndependentSize().toSize(), expected) << name.toStdString();
                EXPECT_GT(Coverage(pixmap), 0.04) << name.toStdString() << " shows (almost) nothing";
            }
        }
    }
}

TEST_F(ImageStoreTest, NamesKeepTheirIndexesInBothSets)
{
    TImageList& list = Store->RecorderImages();
    const int ok = list.IndexOf("fiscalprinterok");
    const QImage full = list.Pixmap("fiscalprinterok").toImage();
    Store->ApplyIconStyle(true);
    EXPECT_EQ(list.Collection(), &Store->SimpleCollection());
    EXPECT_EQ(list.IndexOf("fiscalprinterok"), ok);
    EXPECT_EQ(list.NameOf(ok), "fiscalprinterok");
    EXPECT_EQ(list.Count(), 126);
    EXPECT_NE(list.Pixmap("fiscalprinterok").toImage(), full) << "the simplified set has pictures of its own";

    EXPECT_EQ(list.IndexOf("nosuchicon"), -1);
    EXPECT_TRUE(list.Pixmap("nosuchicon").isNull());
    EXPECT_TRUE(list.Icon("nosuchicon").isNull());
    // 126 names have the indexes 0 to 125, so 126 is the first one past the end.
    EXPECT_EQ(list.NameOf(126), QString());
}

TEST_F(ImageStoreTest, SmallIconsChangeEveryListAndCallTheListenersOnce)
{
    QStringList calls;
    // Held by pointer so that the test can destroy it midway and see its listener go with it.
    auto owner = std::make_unique<QObject>();
    const auto first = ImageStore::AddIconSizeListener([&] { calls << "first"; });
    ImageStore::AddIconSizeListener(owner.get(), [&] { calls << "second"; });

    Store->ApplyIconSize(true);
    // The listener added last is called first.
    EXPECT_EQ(calls, QStringList({ "second", "first" }));
    // In the order of Lists(): 32 becomes 22, both 48s become 32, and 40 becomes 28.
    const QSize small[] = { { 22, 22 }, { 32, 32 }, { 32, 32 }, { 28, 28 } };
    for (size_t i = 0; i < Lists().size(); ++i)
        EXPECT_EQ(Lists()[i]->Size(), small[i]) << Lists()[i]->Name().toStdString();

    calls.clear();
    // Small is already in force, so asking again is no change, and a new set alters pictures but
    // not sizes.
    Store->ApplyIconSize(true);
    Store->ApplyIconStyle(true);
    EXPECT_TRUE(calls.isEmpty()) << "nothing changed size";
    EXPECT_EQ(Store->ToolbarImages().Size(), QSize(32, 32)) << "a new set keeps the size";

    owner.reset();
    Store->ApplyIconSize(false);
    EXPECT_EQ(calls, QStringList({ "first" }));
    const QSize design[] = { { 32, 32 }, { 48, 48 }, { 48, 48 }, { 40, 40 } };
    for (size_t i = 0; i < Lists().size(); ++i)
        EXPECT_EQ(Lists()[i]->Size(), design[i]) << Lists()[i]->Name().toStdString();
    // The listener refers to the local calls list, so it must be gone before the test returns. The
    // second one needs no removal, as it ended with its owner.
    ImageStore::RemoveIconSizeListener(first);
}

TEST_F(ImageStoreTest, ControlsFollowTheSetAndTheSizeByName)
{
    QPushButton button("Zapisz");
    QAction action("Zapisz");
    Store->ButtonImages().AssignIcon(&button, "fiscalprintersave");
    Store->MenuImages().AssignIcon(&action, "fiscalprintersave");
    EXPECT_EQ(button.iconSize(), QSize(32, 32));
    const QImage fullButton = Picture(button.icon(), QSize(32, 32));
    const QImage fullAction = Picture(action.icon(), QSize(48, 48));
    EXPECT_EQ(
        fullButton, Store->ButtonImages().Pixmap("fiscalprintersave").toImage().convertToFormat(QImage::Format_ARGB32));

    Store->ApplyIconStyle(true);
    EXPECT_NE(Picture(button.icon(), QSize(32, 32)), fullButton);
    EXPECT_NE(Picture(action.icon(), QSize(48, 48)), fullAction);
    Store->ApplyIconSize(true);
    EXPECT_EQ(button.iconSize(), QSize(22, 22));

    {
        QPushButton gone("Tymczasowy");
        Store->ButtonImages().AssignIcon(&gone, "fiscalprinterok");
    }
    Store->ApplyIconStyle(false); // a destroyed control is simply forgotten
    // Compared with a picture taken from the list now, because fullButton was made at 32 x 32 and
    // the button is at 22 x 22.
    EXPECT_EQ(Picture(button.icon(), QSize(22, 22)),
        Store->ButtonImages().Pixmap("fiscalprintersave").toImage().convertToFormat(QImage::Format_ARGB32));
}

TEST(ImageStoreAbsent, ButtonsShowTextOnlyWithoutTheStore)
{
    // Holds only if the stores of earlier tests have been destroyed.
    ASSERT_EQ(ImageStore::Store(), nullptr);
    QPushButton button("OK");
    ImageStore::AssignButtonIcon(&button, "fiscalprinterok");
    EXPECT_TRUE(button.icon().isNull());
    {
        TImageStore store;
        EXPECT_EQ(ImageStore::Store(), &store);
        ImageStore::AssignButtonIcon(&button, "fiscalprinterok");
        EXPECT_FALSE(button.icon().isNull());
    }
    EXPECT_EQ(ImageStore::Store(), nullptr);
}

} // namespace
