// The JPK view against the scripted printer: the ticked types, cancel,
// the text export.
#include "Operations.Views.ReadJPK.h"

#include "Common.Windows1250.h"
#include "LongReadsTestSupport.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>

#include <atomic>
#include <memory>

using namespace LongReadsTest;

namespace {

// Follows the ticked types from the list into the request, then the answer into the memo and the
// saved file.
TEST_F(LongReadViewTest, JPKReadAsksForTheTickedTypesAndSavesTheText)
{
    auto view = Make<TReadJPKView>(123);
    ASSERT_TRUE(view);
    ASSERT_EQ(view->Documents->count(), 9);
    EXPECT_EQ(view->FromJPKId->text(), QStringLiteral("1"));
    view->Documents->item(1)->setCheckState(Qt::Checked);
    view->Documents->item(3)->setCheckState(Qt::Checked);
    // Item n is bit n, so items 1 and 3 give 2 + 8 = 10.
    EXPECT_EQ(view->CheckedTypeMask(), 10);
    view->UseIDZ->setChecked(true);
    Printer.SetResponder([](const TEmulatorRequest& request) {
        if (request.Payload == "210#s")
            return TEmulatorReply::Frame("210#X1;P\r2;", TCheck::None);
        // The leading 1 marks the last portion, so one answer is enough to finish the read.
        return TEmulatorReply::Frame("@PMD1/2/3/0/1\rZ1\rabc\r", TCheck::None);
    });
    view->ButtonRead->click();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
    // The mask of 10 goes out as a number in the second request, after the 1 that the view offers
    // as the first JPK number.
    EXPECT_EQ(Sent(), QList<QByteArray>({ "210#s", "0@PMI1/1/0/10/" }));
    const QStringList expected = { U("Odebrano ostatnią porcję 3 bajtów od pozycji 0:"),
        QStringLiteral("  Typ dokumentu: 2"), QStringLiteral("  JPK_ID: 1"), QStringLiteral("  IDZ: Z1"),
        QStringLiteral("  Dane: abc"), QString(), QStringLiteral("KONIEC ODCZYTU") };
    EXPECT_EQ(Text(view->Data).split(u'\n'), expected);
    const QString path = Folder.filePath(QStringLiteral("jpk.txt"));
    SaveAs(view->SaveButton, path, "Do jakiego pliku zapisać odczytane dane JPK?");
    // The file holds the memo's lines in Windows-1250, joined with CRLF and closed by one more.
    EXPECT_EQ(ReadFile(path), Common::Windows1250::Encode(expected.join(QStringLiteral("\r\n")) + "\r\n"));

    view->SelectNoneButton->click();
    EXPECT_EQ(view->CheckedTypeMask(), 0);
    view->SelectAllButton->click();
    // Nine types give nine bits: 2 to the power of 9, less 1, is 511.
    EXPECT_EQ(view->CheckedTypeMask(), 511);
}

// A cancelled read keeps what has come so far but must not look finished, so the end line is left
// out.
TEST_F(LongReadViewTest, JPKCancelAddsNoEndLine)
{
    auto view = Make<TReadJPKView>(123);
    ASSERT_TRUE(view);
    // Text that is no number goes into the request as 0.
    view->FromJPKId->setText(QStringLiteral("abc"));
    Printer.SetResponder([](const TEmulatorRequest& request) {
        if (request.Payload == "210#s")
            return TEmulatorReply::Frame("210#X1;P\r99;", TCheck::None);
        // The leading 0 says that more data follows, so without the cancel the view would ask
        // again.
        return TEmulatorReply::Frame("@PMD0/2/3/0/1\r\rabc\r", TCheck::None);
    });
    ClickWhenPumped(view->CancelButton);
    view->ButtonRead->click();
    // A single data request shows that the cancel took effect after the first portion.
    EXPECT_EQ(Sent(), QList<QByteArray>({ "210#s", "0@PMI1/0/0/0/" }));
    EXPECT_FALSE(Text(view->Data).contains(QStringLiteral("KONIEC ODCZYTU")));
    // The portion already received can still be saved.
    EXPECT_TRUE(view->SaveButton->isEnabled());
}

} // namespace
