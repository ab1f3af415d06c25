/*
 * Checks an IPv4 entry made of four octet fields at three levels: the plain octet normaliser, the
 * frame driven through its methods without being shown, and the frame under real key and mouse
 * events. The table tests feed a text in and compare what comes back, with a new frame for each
 * address so that no row depends on another. The key and mouse tests share a fixture that shows
 * and activates the window before the test body runs, because focus moves are what they observe.
 */
#include "Frame.IPAddress.h"
#include "TestWait.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using Frame::IPAddress::NormalizeOctet;
using namespace Qt::Literals::StringLiterals;

namespace {

TEST(IPAddressFrame, NormalizeOctetKeepsDigitsUpTo255)
{
    // Everything but digits is dropped before the number is read, so "1a2" gives 12 and "-5" gives
    // 5. The result is then capped: 300 becomes 255. No digits at all stay an empty text, not "0".
    const struct
    {
        QString Text, Expected;
    } cases[] = {
        { u"007"_s, u"7"_s }, { u"1a2"_s, u"12"_s }, { u"999"_s, u"255"_s }, { u"300"_s, u"255"_s }, { u""_s, u""_s },
        { u"ab"_s, u""_s }, { u" 0 "_s, u"0"_s }, { u"-5"_s, u"5"_s }, { u"255"_s, u"255"_s },
        { u"99999999999"_s, u"0"_s }, // does not fit an integer
    };
    for (const auto& c : cases)
        EXPECT_EQ(NormalizeOctet(c.Text), c.Expected) << c.Text.toStdString();
}

TEST(IPAddressFrame, AddressRoundTrips)
{
    const struct
    {
        // Read has three dots in each row: missing octets come back empty, a fifth one is cut off.
        QString Written, Read;
        // Index of the first empty octet; "10.0" fills 0 and 1, so 2 is reported.
        int InvalidOctet; // -1: valid
    } cases[] = {
        { u"192.168.001.1"_s, u"192.168.1.1"_s, -1 },
        { u"10.0"_s, u"10.0.."_s, 2 },
        { u"1.2.3.4.5"_s, u"1.2.3.4"_s, -1 },
        { u""_s, u"..."_s, 0 },
        { u"1.x.3.4"_s, u"1..3.4"_s, 1 },
        { u"0.0.0.0"_s, u"0.0.0.0"_s, -1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Written.toStdString());
        TIPAddressFrame frame;
        frame.SetAddress(c.Written);
        EXPECT_EQ(frame.Address(), c.Read);
        EXPECT_EQ(frame.IsValid(), c.InvalidOctet < 0);
        EXPECT_EQ(frame.InvalidControl(), c.InvalidOctet < 0 ? nullptr : frame.Octet(c.InvalidOctet));
    }
}

TEST(IPAddressFrame, TypedOutOfRangeOctetIsInvalidUntilLeft)
{
    TIPAddressFrame frame;
    frame.SetAddress(u"1.2.3.4"_s);
    // Setting the text directly skips the normalising done on leaving, so the field still holds
    // 300 and is invalid while Address() already gives 255.
    frame.Octet(1)->setText(u"300"_s);
    EXPECT_EQ(frame.InvalidControl(), frame.Octet(1));
    EXPECT_EQ(frame.Address(), u"1.255.3.4"_s);
}

TEST(IPAddressFrame, CreatedWithTheDesignLayout)
{
    TIPAddressFrame frame;
    EXPECT_EQ(frame.size(), QSize(187, 24));
    // The last octet ends at 147 + 40 = 187, the right edge of the frame.
    EXPECT_EQ(frame.Octet(3)->geometry(), QRect(147, 0, 40, 23));
    EXPECT_EQ(frame.Octet(2)->maxLength(), 3);
    EXPECT_TRUE(frame.OctetsEnabled());
    frame.SetOctetsEnabled(false);
    EXPECT_FALSE(frame.OctetsEnabled());
    EXPECT_FALSE(frame.Octet(3)->isEnabled());
    EXPECT_TRUE(frame.findChildren<QLabel*>().at(0)->isEnabled());
}

TEST(IPAddressFrame, LayoutAcrossSpreadsTheOctets)
{
    TIPAddressFrame frame;
    // The dot is 14 pixels wide at 96 DPI and scales with the screen, rounded down.
    const int dot = 14 * frame.logicalDpiX() / 96;
    frame.LayoutAcross(300);
    // At 96 DPI this is (300 - 42) / 4 = 64, so the octets start at 0, 78, 156 and 234.
    const int octet = (300 - 3 * dot) / 4;
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(frame.Octet(i)->x(), i * (octet + dot));
        EXPECT_EQ(frame.Octet(i)->width(), octet);
    }
    const QList<QLabel*> dots = frame.findChildren<QLabel*>();
    ASSERT_EQ(dots.size(), 3);
    EXPECT_EQ(dots.at(2)->x(), 2 * (octet + dot) + octet);
    EXPECT_EQ(dots.at(2)->width(), dot);

    // Three dots alone need more than 10 pixels, so the octet width would be negative; it stops at
    // 1.
    frame.LayoutAcross(10);
    EXPECT_EQ(frame.Octet(0)->width(), 1);
}

class IPAddressFrameKeys : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FFrame.show();
        QApplication::setActiveWindow(&FFrame);
        // A fatal failure here keeps the test body from running without an active window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&FFrame, TestWait::DeadlockGuardMs));
        FFrame.Octet(0)->setFocus();
    }

    TIPAddressFrame FFrame;
};

TEST_F(IPAddressFrameKeys, OnlyDigitsAreEntered)
{
    QTest::keyClicks(FFrame.Octet(0), u"1a9-"_s);
    EXPECT_EQ(FFrame.Octet(0)->text(), u"19"_s);
    QTest::keyClick(FFrame.Octet(0), Qt::Key_Backspace);
    EXPECT_EQ(FFrame.Octet(0)->text(), u"1"_s);
}

TEST_F(IPAddressFrameKeys, PointMovesToTheNextOctetOnlyFromAFilledOne)
{
    QTest::keyClick(FFrame.Octet(0), '.');
    EXPECT_TRUE(FFrame.Octet(0)->hasFocus());

    FFrame.Octet(1)->setText(u"55"_s);
    // A comma works like a point. The text of the next octet ends up selected, so further typing
    // replaces it.
    QTest::keyClicks(FFrame.Octet(0), u"10,"_s);
    EXPECT_EQ(FFrame.Octet(0)->text(), u"10"_s);
    ASSERT_TRUE(FFrame.Octet(1)->hasFocus());
    EXPECT_EQ(FFrame.Octet(1)->selectedText(), u"55"_s);

    // The last octet has nowhere to go.
    FFrame.Octet(3)->setFocus();
    QTest::keyClicks(FFrame.Octet(3), u"4."_s);
    EXPECT_TRUE(FFrame.Octet(3)->hasFocus());
    EXPECT_EQ(FFrame.Octet(3)->text(), u"4"_s);
}

TEST_F(IPAddressFrameKeys, LeavingAnOctetNormalisesIt)
{
    QTest::keyClicks(FFrame.Octet(0), u"300"_s);
    FFrame.Octet(1)->setFocus();
    EXPECT_EQ(FFrame.Octet(0)->text(), u"255"_s);
}

TEST_F(IPAddressFrameKeys, ClickSelectsTheWholeOctet)
{
    FFrame.Octet(2)->setText(u"123"_s);
    // A plain click would only place the caret, hence the check of the selection.
    QTest::mouseClick(FFrame.Octet(2), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(FFrame.Octet(2)->selectedText(), u"123"_s);
}

} // namespace
