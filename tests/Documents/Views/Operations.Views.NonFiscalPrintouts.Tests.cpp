/*
 * Exercises the view of operation 72 from its form to the printer and to storage. The tests fill
 * the controls and the lines grid, then follow the data into the frames a scripted printer
 * receives, into DWN files, XML and the settings, and back into a second view. Row 0 of the grid
 * holds captions and the printout's lines lie below it: a number, the arguments, then attribute
 * cells that hold a set or a clear mark as text. The fixture resets the settings around a test,
 * since saved state would otherwise leak into the next one. The last tests check mouse handling,
 * painting, layout and translation on a view that is really shown.
 */
#include "Operations.Views.NonFiscalPrintouts.h"

#include "AppTestSupport.h"
#include "Common.IniFile.h"
#include "Common.Windows1250.h"
#include "Configuration.h"
#include "Documents.Views.h"
#include "Operations.Recording.h"
#include "Operations.Recording.LegacyApply.h"
#include "Operations.Views.Busy.h"
#include "Operations.Views.Factory.h"
#include "Operations.Views.NonFiscalLinesGrid.h"
#include "TestWait.h"
#include "Translation.h"
#include "Translation.UI.h"
#include "ViewTestSupport.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QStringListModel>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <memory>

using namespace Documents::NonFiscalPrintoutsGrid;
using AppTest::U;

namespace {

const QString Set = SetMarkText();
const QString Clear = ClearMarkText();

// Types a line into the grid: number, arguments and the attributes ticked
// by their indexes.
void TypeLine(TNonFiscalLinesGrid* grid, int row, const QString& number, const QStringList& args,
    std::initializer_list<int> attributes = {})
{
    // Cells not named here keep what they hold. A second call on the same row replaces the number
    // and the given arguments, but leaves earlier ticks and further arguments standing.
    grid->SetCells(NumberColumn, row, number);
    for (int a = 0; a < args.size(); ++a)
        grid->SetCells(FirstArgumentColumn + a, row, args[a]);
    for (const int i : attributes)
        grid->SetCells(FirstAttributeColumn + i, row, Set);
}

QStringList HeaderTexts(const TNonFiscalPrintoutsView& view)
{
    // Relies on the header list being backed by a QStringListModel; with another model the cast
    // would give null.
    return qobject_cast<QStringListModel*>(view.Header->model())->stringList();
}

int HeaderRow(const TNonFiscalPrintoutsView& view)
{
    return view.Header->currentIndex().isValid() ? view.Header->currentIndex().row() : -1;
}

// A type's index in Types() is also its row in the Printout list, so the result compares directly
// with currentRow(). An unknown id gives -1, which is also what currentRow() says when nothing is
// chosen.
int RowOfId(const TNonFiscalPrintoutsView& view, qint32 id)
{
    for (int row = 0; row < view.Types().size(); ++row)
        if (view.Types()[row].Id == id)
            return row;
    return -1;
}

// The "=" belongs to the search, so G_0_F1 does not match G_0_F10. A key that is not there gives a
// marker text, which keeps it apart from a key with an empty value.
QString SnapshotValue(const QStringList& snapshot, const QString& key)
{
    for (const QString& line : snapshot)
        if (line.startsWith(key + QLatin1Char('=')))
            return line.mid(key.size() + 1);
    return QStringLiteral("<missing>");
}

// A view on a scripted printer; errors collected, settings fresh.
class NonFiscalPrintoutsViewTest : public AppTest::TScriptedSessionTest
{
protected:
    void SetUp() override
    {
        // The settings are cleared before the view is built, so that it starts on its defaults.
        AppTest::ResetSettings();
        AppTest::TScriptedSessionTest::SetUp();
        View = std::make_unique<TNonFiscalPrintoutsView>(&Owner);
        View->SetSession(&Session);
        ASSERT_TRUE(FDir.isValid());
    }
    void TearDown() override
    {
        // The view holds a pointer to the session, so it goes before the base class takes the
        // session down.
        View.reset();
        AppTest::TScriptedSessionTest::TearDown();
        AppTest::ResetSettings();
    }

    QString Path(const char* name) const { return FDir.filePath(QString::fromLatin1(name)); }

    // Shows the view on its own, as large as asked.
    bool ShowView(int width, int height)
    {
        // As a child of Owner, which is never shown, the view could not be exposed; it becomes a
        // window of its own first.
        View->setParent(nullptr);
        View->resize(width, height);
        View->show();
        return QTest::qWaitForWindowExposed(View.get(), TestWait::DeadlockGuardMs);
    }

    // The frames the printer got once it has got count of them.
    QList<QByteArray> Payloads(size_t count)
    {
        // A time-out is recorded as a failure and does not stop the test; the frames that did
        // arrive are still returned, so the comparison shows what is missing.
        EXPECT_TRUE(Printer.WaitForRequests(count));
        return AppTest::FramePayloads(Printer);
    }

    // The "$w" packets the printer got, in order, once it has got count
    // frames.
    QList<QByteArray> PrintoutPayloads(size_t count)
    {
        EXPECT_TRUE(Printer.WaitForRequests(count));
        QList<QByteArray> payloads;
        for (const QByteArray& payload : AppTest::FramePayloads(Printer))
            if (payload.contains("$w"))
                payloads << payload;
        return payloads;
    }

    // Owner is the view's parent and is declared before it. The unique_ptr thus deletes the view
    // first, which takes it off the parent's list of children, and Owner does not delete it a
    // second time.
    QWidget Owner;
    std::unique_ptr<TNonFiscalPrintoutsView> View;

private:
    QTemporaryDir FDir;
};

TEST(NonFiscalPrintoutsRegistration, TheFactoryMakesTheViewOfOperation72)
{
    // The factory knows operation 72 once the document views are registered, so this call has to
    // come first.
    Documents::Views::RegisterDocumentViews();
    EXPECT_TRUE(Operations::Views::Factory::HasOperationView(72));
    QWidget owner;
    std::unique_ptr<TOperationView> view(Operations::Views::Factory::CreateOperationView(72, &owner, nullptr));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->ClassName(), QStringLiteral("TNonFiscalPrintoutsView"));
    // The state tests use the same section name when they write a snapshot by hand.
    EXPECT_EQ(view->StateSection(), QStringLiteral("Operacja.TNonFiscalPrintoutsView"));
    EXPECT_EQ(view->findChild<QLabel*>(QStringLiteral("Title"))->text(), Operations::Views::Factory::OperationTitle(72));
    EXPECT_EQ(view->PrimaryButton(), view->findChild<QPushButton*>(QStringLiteral("ButtonSend")));
}

TEST_F(NonFiscalPrintoutsViewTest, StartsOnTheFirstTypeWithEveryAttributeClear)
{
    EXPECT_EQ(View->Printout->count(), 67);
    EXPECT_EQ(View->Printout->item(0)->text(), U("2 - Transakcje odłożone"));
    EXPECT_EQ(View->Printout->currentRow(), 0);
    EXPECT_EQ(View->PrintoutId->text(), QStringLiteral("2"));
    EXPECT_EQ(View->HeaderId->text(), QStringLiteral("0"));
    EXPECT_EQ(HeaderTexts(*View), (QStringList { U("TRANSAKCJE ODŁOŻONE"), U("POTWIERDZENIE DOKONANIA TRANSAKCJI") }));
    EXPECT_EQ(HeaderRow(*View), 0);
    EXPECT_EQ(View->Options->count(), 4);
    EXPECT_EQ(View->Protocol->count(), 3);
    EXPECT_EQ(View->Protocol->currentIndex(), 0);
    // The identifier can be edited just while its check box is ticked. The clear button further
    // down likewise depends on the lines tab being the current page.
    EXPECT_FALSE(View->TransactionId->isEnabled());
    View->UseTransactionId->setChecked(true);
    EXPECT_TRUE(View->TransactionId->isEnabled());
    EXPECT_FALSE(View->ClearGridButton->isEnabled());
    View->Pages->setCurrentWidget(View->TabLines);
    EXPECT_TRUE(View->ClearGridButton->isEnabled());
    // Turning the actions off blocks sending but leaves saving to a file possible.
    View->SetActionsEnabled(false);
    EXPECT_FALSE(View->ButtonSend->isEnabled());
    EXPECT_TRUE(View->SaveButton->isEnabled());
    // ASSERT stops at the first wrong cell; with EXPECT one wrong default would be reported for
    // the cells of all the rows.
    for (int row = FirstLineRow; row <= LastLineRow; ++row)
        for (int i = 0; i < AttributeCount; ++i)
            ASSERT_EQ(View->Lines->Cells(FirstAttributeColumn + i, row), Clear);
    EXPECT_EQ(View->Lines->Cells(1, 0), QStringLiteral("Tekst nr 1"));
    EXPECT_EQ(View->Lines->Cells(FirstAttributeColumn, 0), U("Duża"));
}

TEST_F(NonFiscalPrintoutsViewTest, TypeAndHeaderFollowTheirEditsAndLists)
{
    // Typed text is trimmed and read as a number, so " 020" finds type 20, and the edit is
    // rewritten as "20". The header list is then filled with that type's own variants.
    View->PrintoutId->setText(QStringLiteral(" 020"));
    EXPECT_EQ(View->Printout->currentRow(), RowOfId(*View, 20));
    EXPECT_EQ(View->PrintoutId->text(), QStringLiteral("20")); // canonical
    EXPECT_EQ(HeaderTexts(*View).size(), 4);

    View->HeaderId->setText(QStringLiteral("3"));
    EXPECT_EQ(HeaderRow(*View), 3);
    View->HeaderId->setText(QStringLiteral("9")); // no such variant: kept as typed
    EXPECT_EQ(HeaderRow(*View), 3);
    EXPECT_EQ(View->HeaderId->text(), QStringLiteral("9"));
    // The link works both ways: choosing a variant in the list overwrites the unmatched "9" left
    // in the edit.
    View->Header->setCurrentIndex(View->Header->model()->index(1, 0));
    EXPECT_EQ(View->HeaderId->text(), QStringLiteral("1"));

    View->PrintoutId->setText(QStringLiteral("999")); // unknown: sent as typed, nothing else moves
    EXPECT_EQ(View->Printout->currentRow(), RowOfId(*View, 20));
    EXPECT_EQ(View->HeaderId->text(), QStringLiteral("1"));
    View->PrintoutId->setText(QStringLiteral("$14"));
    EXPECT_EQ(View->Printout->currentRow(), RowOfId(*View, 20));

    // A type without variants empties the header list and puts the header number back to 0, so the
    // number of the former type does not stay behind.
    View->Printout->setCurrentRow(RowOfId(*View, 195)); // no header variants
    EXPECT_EQ(View->PrintoutId->text(), QStringLiteral("195"));
    EXPECT_TRUE(HeaderTexts(*View).isEmpty());
    EXPECT_EQ(View->HeaderId->text(), QStringLiteral("0"));

    View->PrintoutId->setText(QStringLiteral("180"));
    EXPECT_EQ(HeaderTexts(*View).size(), 15);
    EXPECT_EQ(HeaderTexts(*View).value(4), U("POTWIERDZENIE WYDANIA TOWARU – REKLAMACJA"));
}

TEST_F(NonFiscalPrintoutsViewTest, SendsThePrintoutAsItsExactPackets)
{
    // Option item 2 should reach the header packet as 1 shl 2 = 4, and protocol index 1 as 1. The
    // transaction number 42 follows the "$w" because its box is ticked.
    View->PrintoutId->setText(QStringLiteral("7"));
    View->Options->item(2)->setCheckState(Qt::Checked);
    View->Protocol->setCurrentIndex(1);
    View->UseTransactionId->setChecked(true);
    View->TransactionId->setText(QStringLiteral("42"));
    // The empty second argument must keep its place: it goes out as a bare "\r", so "x" stays the
    // third one. Arguments after the last filled one are not sent.
    TypeLine(View->Lines, 3, QStringLiteral("1"), { U("Zażółć"), QString(), QStringLiteral("x") }, { 1 });
    TypeLine(View->Lines, 5, QString(), { QStringLiteral("no number: not sent") });
    // The number is trimmed before use, and "<ESC>" in a text becomes the byte 0x1B. Attribute 10
    // alone adds no flags to the packet; it puts an ESC and ">" in front of the text.
    TypeLine(View->Lines, 6, QStringLiteral("2 "), { QStringLiteral("<ESC>A") }, { 10 });
    TypeLine(View->Lines, 7, QStringLiteral("2"), { QStringLiteral("AB") }, { 3, 5, 0 });
    View->SystemNumber->setText(QStringLiteral("S/1"));
    View->AdditionalLine2->setText(QStringLiteral("Z"));

    View->ButtonSend->click();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
    // Five packets are expected: the header, three lines and the footer, with row 5 skipped for
    // want of a number. In the third one the literal is split before "A", since a hex escape would
    // otherwise take the letter in as another digit. In the footer the empty first additional line
    // keeps its place before "Z".
    EXPECT_EQ(PrintoutPayloads(5),
        (QList<QByteArray> {
            "0;7;0;4;1;1$w42\r",
            "7;1;0;0;0;0;1$wZa\xA7\xA2\x92\x8D\r\rx\r", // the session's code page: Mazovia
            "7;2$w\x1b>\x1b"
            "A\r",
            "7;2;1;0;0;0;4$w    AB\r",
            "1;7;1;2$wS/1\r\rZ\r",
        }));
    // Sending must give back what it took: the button is enabled again and the busy state is over.
    EXPECT_TRUE(View->ButtonSend->isEnabled());
    EXPECT_FALSE(Operations::Views::Busy::IsBusy());
}

TEST_F(NonFiscalPrintoutsViewTest, AFailedPacketEndsTheSending)
{
    // The printer model and the session are put in the same error handling mode, so that the error
    // reported by one is understood by the other.
    Model.SetErrorMode(ehmAutoSend);
    Session.SetErrorHandlingMode(ehmAutoSend);
    // The packet with line B is refused with error 11, and that number has to turn up in the
    // message.
    Model.Fail("$wB", 11);
    View->SendFooter->setChecked(false);
    TypeLine(View->Lines, 1, QStringLiteral("1"), { QStringLiteral("A") });
    TypeLine(View->Lines, 2, QStringLiteral("1"), { QStringLiteral("B") });
    TypeLine(View->Lines, 3, QStringLiteral("1"), { QStringLiteral("C") });
    View->ButtonSend->click();
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_TRUE(Errors.front().contains(QStringLiteral("11"))) << Errors.front().toStdString();
    // No count of frames tells that sending stopped early, so the test gives a wrong extra packet
    // time to arrive before it looks.
    QThread::msleep(100);
    // Line B was sent and refused, and line C never leaves. The header packet shows the defaults:
    // type 2, zeros for the rest and nothing after "$w" without a transaction number.
    EXPECT_EQ(PrintoutPayloads(0), (QList<QByteArray> { "0;2;0;0;0;0$w", "2;1$wA\r", "2;1$wB\r" }));
    EXPECT_TRUE(View->ButtonSend->isEnabled());
}

TEST_F(NonFiscalPrintoutsViewTest, AHostileLineSendsNothing)
{
    TypeLine(View->Lines, 1, QStringLiteral("1"), { QStringLiteral("fine") });
    // Would need the printer's width too: not even that question goes out.
    TypeLine(View->Lines, 2, QStringLiteral("1"), { QStringLiteral("x<ESC>\\y") }, { 0, 8, 10 });
    // The lines are checked before anything is sent. Row 1 is in order and still stays unsent, as
    // does the header, so no half printout is left on the printer.
    View->ButtonSend->click();
    ASSERT_EQ(Errors.size(), 1);
    // The message quotes the offending sequence as the user typed it.
    EXPECT_TRUE(Errors.front().contains(QStringLiteral("<ESC>\\"))) << Errors.front().toStdString();
    QThread::msleep(100);
    EXPECT_TRUE(Printer.Requests().empty());
}

TEST_F(NonFiscalPrintoutsViewTest, ThePrinterIsAskedItsWidthOnlyWhenALineNeedsIt)
{
    // With the header and footer off, the one line is the whole printout, and the frame counts
    // below stay easy to follow.
    View->SendHeader->setChecked(false);
    View->SendFooter->setChecked(false);
    TypeLine(View->Lines, 1, QStringLiteral("1"), { QStringLiteral("AB") }, { 10, 8 }); // right, quadruple wide
    View->ButtonSend->click();
    EXPECT_EQ(Payloads(1), (QList<QByteArray> { "2;1;0;0;0;0;32$w\x1b>AB\r" }));

    // The answers the printer gives when asked for its identity and then for its widths; the 64 in
    // the second one is the width used below.
    Model.Answer("1$v", "#VKESTRO 1.0/");
    Model.Answer("3$i", "$I1\r64\r80\r");
    View->Lines->SetCells(FirstAttributeColumn + 0, 1, Set); // and Large: padded to the width
    View->ButtonSend->click();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
    // The first frame is the packet of the first click. The second click adds two questions and
    // its own packet, four in all. Attribute 0 turns the alignment from an ESC sequence into
    // blanks: 8 characters less the 2 of "AB" leave 6.
    const QList<QByteArray> payloads = Payloads(4);
    ASSERT_EQ(payloads.size(), 4);
    EXPECT_EQ(payloads.mid(1, 2), (QList<QByteArray> { "1$v", "3$i" }));
    EXPECT_EQ(payloads.back(), QByteArray("2;1;1;0;0;0;32$w      AB\r")); // 64 div 8 = 8 characters
}

TEST_F(NonFiscalPrintoutsViewTest, APrinterWithoutAProfileKeepsFortyColumns)
{
    Model.Answer("v", "#VPELMAR 2.0/");
    View->SendHeader->setChecked(false);
    View->SendFooter->setChecked(false);
    // Attribute 8 gives 32 and attribute 1 gives 1, hence the 33 in the packet. Attribute 10 asks
    // for right alignment, which is done here with blanks.
    TypeLine(View->Lines, 1, QStringLiteral("1"), { QStringLiteral("AB") }, { 10, 8, 1 });
    View->ButtonSend->click();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
    // Two questions about the identity, none about the width, then the line. Of the 5 characters
    // "AB" takes 2, so 3 blanks go in front.
    EXPECT_EQ(Payloads(3), (QList<QByteArray> { "1$v", "#v", "2;1;0;0;0;0;33$w   AB\r" })); // 40 div 8 = 5 characters
}

TEST_F(NonFiscalPrintoutsViewTest, DwnFilesInBothEncodingsKeepOtherSections)
{
    {
        // The file exists beforehand with a section foreign to the view; saving has to merge into
        // it and not replace it. The inner block closes the file before the view writes to it.
        QFile file(Path("p.dwn"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Kept]\r\nKey=1\r\n");
    }
    View->SendLines->setChecked(false);
    View->PrintoutId->setText(QStringLiteral("120"));
    View->HeaderId->setText(QStringLiteral("4"));
    View->Options->item(0)->setCheckState(Qt::Checked);
    TypeLine(View->Lines, 2, QStringLiteral("1"), { U("Łódź"), QString(), QStringLiteral("c") }, { 6 });
    // A row whose number is not a number is left out of a printout, yet a file keeps it, so
    // unfinished work survives saving.
    TypeLine(View->Lines, 9, QStringLiteral("x"), { QStringLiteral("kept in files") });
    View->AdditionalLine3->setText(QStringLiteral("end"));
    View->IndependentFooter->setChecked(true);
    View->SaveToFile(Path("p.dwn"));

    QFile written(Path("p.dwn"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    // The file is rewritten as UTF-8 with a byte order mark, and the foreign section comes through
    // unchanged at its start.
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF[Kept]\r\nKey=1\r\n"));

    // Loaded into a second view, so that nothing can pass merely because the first one still held
    // it. Loading needs no session.
    TNonFiscalPrintoutsView other(&Owner);
    other.LoadFromFile(Path("p.dwn"));
    EXPECT_FALSE(other.SendLines->isChecked());
    EXPECT_EQ(other.PrintoutId->text(), QStringLiteral("120"));
    EXPECT_EQ(other.Printout->currentRow(), RowOfId(other, 120));
    EXPECT_EQ(other.HeaderId->text(), QStringLiteral("4"));
    EXPECT_EQ(HeaderRow(other), 4);
    EXPECT_EQ(other.Options->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(other.Lines->Cells(1, 2), U("Łódź"));
    EXPECT_EQ(other.Lines->Cells(FirstAttributeColumn + 6, 2), Set);
    EXPECT_EQ(other.Lines->Cells(1, 9), QStringLiteral("kept in files"));
    EXPECT_EQ(other.AdditionalLine3->text(), QStringLiteral("end"));
    EXPECT_TRUE(other.IndependentFooter->isChecked());

    // A file of the older program: Windows-1250, marks of its own.
    {
        QFile file(Path("old.dwn"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The bytes are Windows-1250 with no byte order mark. A cell's key holds the column first
        // and then the row, with the column in hex: 0A is 10, which is the third attribute after
        // one number and seven argument columns.
        file.write(Common::Windows1250::Encode(
            U("[NonFiscalReportTypeIDED]\r\nText=22\r\n[NonFiscalReportHeaderIDED]\r\nText=5\r\n"
              "[NonFiscalReportLineArgumentsSG]\r\nCells_00_01=3\r\nCells_01_01=Gęś\r\nCells_0A_01=X\r\n")));
    }
    other.LoadFromFile(Path("old.dwn"));
    EXPECT_EQ(other.PrintoutId->text(), QStringLiteral("22"));
    EXPECT_EQ(HeaderRow(other), 5);
    EXPECT_EQ(other.Lines->Cells(1, 1), U("Gęś"));
    // The older file marks the attribute with a text of its own, and loading turns that into the
    // grid's set mark.
    EXPECT_EQ(other.Lines->Cells(FirstAttributeColumn + 2, 1), Set);
    // Row 2 was filled from the first file and is not mentioned in this one, so it has to come out
    // empty and not keep "Łódź".
    EXPECT_EQ(other.Lines->Cells(1, 2), QString()); // every cell comes from the file
    EXPECT_EQ(other.Lines->Cells(FirstAttributeColumn + 6, 2), Clear);
}

TEST_F(NonFiscalPrintoutsViewTest, AFileThatCannotBeReadChangesNothing)
{
    TypeLine(View->Lines, 1, QStringLiteral("1"), { QStringLiteral("mine") });
    QString message;
    TModalAnswerer answerer;
    // The answer is armed before the call, because the message box blocks LoadFromFile until
    // somebody closes it.
    answerer.Then(AppTest::Press(QDialog::Accepted, &message));
    View->LoadFromFile(Path("missing.dwn"));
    EXPECT_TRUE(message.startsWith(Translate(U("Nie udało się odczytać pliku:")))) << message.toStdString();
    EXPECT_EQ(View->Lines->Cells(1, 1), QStringLiteral("mine"));
    EXPECT_EQ(View->PrintoutId->text(), QStringLiteral("2"));
}

TEST_F(NonFiscalPrintoutsViewTest, XmlExportThroughTheDialog)
{
    View->PrintoutId->setText(QStringLiteral("2"));
    View->SystemNumber->setText(QStringLiteral("N1"));
    // The blank second argument is left out of the XML altogether, so "c" follows "a" directly.
    // This differs from the packets, where an empty argument keeps its place.
    TypeLine(View->Lines, 4, QStringLiteral("1"), { QStringLiteral("a"), QStringLiteral(" "), QStringLiteral("c") });
    // The export skips a number with a trailing blank, although sending trims it and accepts it.
    TypeLine(View->Lines, 5, QStringLiteral("3 "), { QStringLiteral("skipped") });
    TModalAnswerer answerer;
    answerer.Then([&](QDialog& dialog) {
        auto* files = qobject_cast<QFileDialog*>(&dialog);
        EXPECT_NE(files, nullptr);
        // Any other dialog is closed at once, so that an unexpected one fails the test and does
        // not hang it.
        if (!files)
            return int(QDialog::Rejected);
        EXPECT_EQ(files->defaultSuffix(), QStringLiteral("xml"));
        files->selectFile(Path("out.xml"));
        return int(QDialog::Accepted);
    });
    View->XmlButton->click();
    QFile file(Path("out.xml"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(file.readAll());
    QStringList seen;
    // Flattens the document into a list: an element gives its name and its attribute values, a
    // text stands in quotes. White space between elements is ignored, so indentation does not
    // matter.
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            QString entry = xml.name().toString();
            for (const QXmlStreamAttribute& attribute : xml.attributes())
                entry += QLatin1Char(' ') + attribute.value().toString();
            seen << entry;
        } else if (xml.isCharacters() && !xml.isWhitespace()) {
            seen << QLatin1Char('\'') + xml.text().toString() + QLatin1Char('\'');
        }
    }
    EXPECT_FALSE(xml.hasError());
    // The three additional lines are written even when they are empty, while row 5 is missing
    // entirely.
    EXPECT_EQ(seen,
        (QStringList { QStringLiteral("Printout 2 0"), QStringLiteral("SystemNo N1"), QStringLiteral("LINE 1"),
            QStringLiteral("param"), QStringLiteral("'a'"), QStringLiteral("param"), QStringLiteral("'c'"),
            QStringLiteral("AdditionLines 1"), QStringLiteral("AdditionLines 2"), QStringLiteral("AdditionLines 3") }));
}

TEST_F(NonFiscalPrintoutsViewTest, ClearingAsksFirst)
{
    TypeLine(View->Lines, 1, QStringLiteral("1"), { QStringLiteral("a") }, { 2 });
    {
        TModalAnswerer answerer;
        answerer.Then(AppTest::Press(UI::Modal::mrNo));
        // The handler is called directly, because the button itself is disabled while the start
        // tab is the current page and a click would do nothing.
        View->ClearGridButtonClick();
    }
    EXPECT_EQ(View->Lines->Cells(1, 1), QStringLiteral("a"));
    {
        TModalAnswerer answerer;
        answerer.Then(AppTest::Press(UI::Modal::mrYes));
        View->ClearGridButtonClick();
    }
    EXPECT_EQ(View->Lines->Cells(NumberColumn, 1), QString());
    EXPECT_EQ(View->Lines->Cells(1, 1), QString());
    EXPECT_EQ(View->Lines->Cells(FirstAttributeColumn + 2, 1), Clear);
    // Clearing stops short of row 0, which holds the captions.
    EXPECT_EQ(View->Lines->Cells(1, 0), QStringLiteral("Tekst nr 1"));
}

TEST_F(NonFiscalPrintoutsViewTest, StateKeepsLinesCompactedAndBoundedByTheGrid)
{
    View->PrintoutId->setText(QStringLiteral("46"));
    View->HeaderId->setText(QStringLiteral("2"));
    View->Options->item(3)->setCheckState(Qt::Checked);
    View->Protocol->setCurrentIndex(2);
    TypeLine(View->Lines, 3, QStringLiteral(" 4"), { QStringLiteral("a"), QString(), QStringLiteral("c") }, { 0, 10 });
    TypeLine(View->Lines, 5, QStringLiteral("no"), { QStringLiteral("dropped") });
    TypeLine(View->Lines, 10, QStringLiteral("5"), {});
    View->SaveState();

    const QString section = View->StateSection();
    const TIniFile& ini = Configuration::Config().Ini();
    EXPECT_EQ(ini.ReadString(section, QStringLiteral("G_Count"), QString()), QStringLiteral("2"));
    EXPECT_EQ(ini.ReadString(section, QStringLiteral("G_0_N"), QString()), QStringLiteral("4"));
    // Arguments are counted from 1 in the keys and attributes from 0. Empty arguments and clear
    // attributes are not written, so a missing key means empty.
    EXPECT_EQ(ini.ReadString(section, QStringLiteral("G_0_A3"), QString()), QStringLiteral("c"));
    EXPECT_FALSE(ini.ValueExists(section, QStringLiteral("G_0_A2")));
    EXPECT_EQ(ini.ReadString(section, QStringLiteral("G_0_F10"), QString()), QStringLiteral("1"));
    EXPECT_FALSE(ini.ValueExists(section, QStringLiteral("G_0_F1")));
    EXPECT_EQ(ini.ReadString(section, QStringLiteral("Option3"), QString()), QStringLiteral("1"));

    // As after a restart: the settings file written and read again.
    Configuration::FreeConfig();
    TNonFiscalPrintoutsView restored(&Owner);
    restored.LoadState();
    EXPECT_EQ(restored.PrintoutId->text(), QStringLiteral("46"));
    EXPECT_EQ(restored.Printout->currentRow(), RowOfId(restored, 46));
    EXPECT_EQ(restored.HeaderId->text(), QStringLiteral("2"));
    EXPECT_EQ(HeaderRow(restored), 2);
    EXPECT_EQ(restored.Protocol->currentIndex(), 2);
    EXPECT_EQ(restored.Options->item(3)->checkState(), Qt::Checked);
    // The lines come back in rows 1 and 2, not in the rows they were typed in.
    EXPECT_EQ(restored.Lines->Cells(NumberColumn, 1), QStringLiteral("4"));
    EXPECT_EQ(restored.Lines->Cells(3, 1), QStringLiteral("c"));
    EXPECT_EQ(restored.Lines->Cells(FirstAttributeColumn + 10, 1), Set);
    EXPECT_EQ(restored.Lines->Cells(FirstAttributeColumn + 1, 1), Clear);
    EXPECT_EQ(restored.Lines->Cells(NumberColumn, 2), QStringLiteral("5"));
    EXPECT_EQ(restored.Lines->Cells(NumberColumn, 3), QString());

    // A shorter printout leaves no lines of the longer one behind.
    TypeLine(View->Lines, 10, QString(), {});
    View->SaveState();
    // Taking the number away from row 10 leaves one line. The keys of the former second line must
    // go, or they would stay in the settings as leftovers.
    EXPECT_FALSE(Configuration::Config().Ini().ValueExists(section, QStringLiteral("G_1_N")));

    // More lines than the grid holds: the first 254 come back, whatever the
    // count says.
    QStringList snapshot = { QStringLiteral("[Operacja.TNonFiscalPrintoutsView]"), QStringLiteral("G_Count=100000") };
    for (int line = 0; line < 300; ++line)
        snapshot << QStringLiteral("G_%1_N=%2").arg(line).arg(line + 1) << QStringLiteral("G_%1_A1=t%1").arg(line);
    restored.ApplySnapshot(snapshot);
    EXPECT_EQ(restored.Lines->Cells(NumberColumn, 1), QStringLiteral("1"));
    EXPECT_EQ(restored.Lines->Cells(1, LastLineRow), QStringLiteral("t253"));
    QStringList captured;
    // Captured again, the state is bounded by the grid: 254 lines, the last of them with index
    // 253, whatever the snapshot claimed.
    restored.CaptureSnapshot(captured);
    EXPECT_EQ(SnapshotValue(captured, QStringLiteral("G_Count")), QStringLiteral("254"));
    EXPECT_EQ(SnapshotValue(captured, QStringLiteral("G_254_N")), QStringLiteral("<missing>"));
}

TEST_F(NonFiscalPrintoutsViewTest, StateKeepsTheEdgesOfArguments)
{
    // Values that a plain settings file would spoil: blanks and a tab at the edges, an argument of
    // nothing but blanks, and a text that looks like the escape for a blank and must come back as
    // typed.
    const QStringList arguments
        = { QStringLiteral(" Chleb "), QStringLiteral("<#$20>X"), QStringLiteral("\tA"), QStringLiteral("   ") };
    TypeLine(View->Lines, 1, QStringLiteral("1"), arguments);
    View->SaveState();
    // Just the outer blanks are escaped, as their character code in hex; the text between them
    // stays readable.
    EXPECT_EQ(Configuration::Config().Ini().ReadString(View->StateSection(), QStringLiteral("G_0_A1"), QString()),
        QStringLiteral("<#$20>Chleb<#$20>"));

    Configuration::FreeConfig();
    TNonFiscalPrintoutsView restored(&Owner);
    restored.LoadState();
    for (int a = 0; a < arguments.size(); ++a)
        EXPECT_EQ(restored.Lines->Cells(1 + a, 1), arguments.at(a)) << a;
}

TEST(NonFiscalPrintoutsLegacy, AnOlderRecordingFillsTheHiddenView)
{
    using Operations::Recording::LegacyApply::ApplyLegacyControls;
    const auto entry = [](const char* name, const char* props, const char* extra = "") {
        return TLegacyControl { U(name), U(props), U(extra) };
    };
    TRecordedOperation op;
    op.Id = 72;
    // Starts as true, so the check after the call also fails if the callback that makes the view
    // never runs.
    bool shown = true;
    // The old controls are filled into a view made by the callback, and that view's state ends up
    // in op.State. No session is given, so the conversion has to work without a printer.
    ApplyLegacyControls(op,
        { entry("NonFiscalReportTypeCB", "  ItemIndex = 0\r\n", "ItemIndex = 20\r\n"),
            entry("NonFiscalReportTypeIDED", "  Text = '22'\r\n"),
            entry("NonFiscalReportHeaderIndexCB", "  ItemIndex = 3\r\n"),
            entry("NonFiscalReportHeaderIDED", "  Text = '3'\r\n"),
            entry("WithoutPrintoutHeaderFlag", "  Checked = True\r\n"),
            entry("NonFiscalReportSystemNumberED", "  Text = 'SN'\r\n"),
            entry("NonFiscalReportLineArgumentsSG", "",
                "ColCount = 19\r\nRowCount = 255\r\nCells[0, 1] = x\r\nCells[1, 1] = skipped\r\n"
                "Cells[0, 2] = 7\r\nCells[1, 2] = Ala\r\nCells[9, 2] = \xC5\xA3\r\nCells[10, 2] = \xC2\xA8\r\n") },
        nullptr, [&](int id, QWidget* owner, TDeviceSession* session) -> TOperationView* {
            auto* view = new TNonFiscalPrintoutsView(owner);
            view->SetSession(session);
            view->SetOperationId(id);
            shown = view->isVisible();
            return view;
        });
    EXPECT_FALSE(shown);
    EXPECT_EQ(SnapshotValue(op.State, QStringLiteral("PrintoutId")), QStringLiteral("22"));
    EXPECT_EQ(SnapshotValue(op.State, QStringLiteral("HeaderId")), QStringLiteral("3"));
    EXPECT_EQ(SnapshotValue(op.State, QStringLiteral("Option2")), QStringLiteral("1"));
    EXPECT_EQ(SnapshotValue(op.State, QStringLiteral("SystemNumber")), QStringLiteral("SN"));
    EXPECT_EQ(SnapshotValue(op.State, QStringLiteral("G_Count")), QStringLiteral("1"));
    EXPECT_EQ(SnapshotValue(op.State, QStringLiteral("G_0_N")), QStringLiteral("7"));
    EXPECT_EQ(SnapshotValue(op.State, QStringLiteral("G_0_A1")), QStringLiteral("Ala"));
    EXPECT_EQ(SnapshotValue(op.State, QStringLiteral("G_0_F1")), QStringLiteral("1"));
    EXPECT_EQ(SnapshotValue(op.State, QStringLiteral("G_0_F2")), QStringLiteral("<missing>"));
}

TEST_F(NonFiscalPrintoutsViewTest, AttributeCellsToggleOnlyInLineRows)
{
    // The clicks go through real mouse events at cell positions, which needs a view that is shown
    // and laid out.
    ASSERT_TRUE(ShowView(900, 600));
    View->Pages->setCurrentWidget(View->TabLines);
    TypeLine(View->Lines, 1, QStringLiteral("1"), {});
    TNonFiscalLinesGrid* grid = View->Lines;
    const auto click = [&](int column, int row) {
        // The model takes the row first, while the lambda and Cells take the column first.
        const QRect cell = grid->visualRect(grid->model()->index(row, column));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    };
    click(FirstAttributeColumn + 4, 1);
    EXPECT_EQ(grid->Cells(FirstAttributeColumn + 4, 1), Set);
    click(FirstAttributeColumn + 4, 1);
    EXPECT_EQ(grid->Cells(FirstAttributeColumn + 4, 1), Clear);
    // A text that is not the set mark counts as clear, so one click turns it into the set mark.
    grid->SetCells(FirstAttributeColumn + 5, 1, QStringLiteral("X"));
    click(FirstAttributeColumn + 5, 1);
    EXPECT_EQ(grid->Cells(FirstAttributeColumn + 5, 1), Set);
    // A row without a number is not a line yet, so the click leaves its attributes alone; the
    // missing flags show that the cell cannot be edited or selected either.
    click(FirstAttributeColumn + 4, 2); // no number
    EXPECT_EQ(grid->Cells(FirstAttributeColumn + 4, 2), Clear);
    EXPECT_FALSE(grid->item(2, FirstAttributeColumn + 4)->flags() & Qt::ItemIsEditable);
    EXPECT_FALSE(grid->item(2, FirstAttributeColumn + 4)->flags() & Qt::ItemIsSelectable);
}

TEST_F(NonFiscalPrintoutsViewTest, ColumnWidthsFollowTheGrid)
{
    TNonFiscalLinesGrid* grid = View->Lines;
    ASSERT_TRUE(ShowView(1000, 600));
    View->Pages->setCurrentWidget(View->TabLines);
    QCoreApplication::processEvents();
    // What is left for the number and argument columns, after one pixel a column for the grid
    // lines and 24 for an attribute column.
    const int avail = grid->viewport()->width() - ColumnCount - AttributeCount * 24;
    // 350 is 70 for the number and 7 times 40 for the arguments. Below that the minimum widths
    // apply and the formulas that follow would not hold.
    ASSERT_GE(avail, 350);
    for (int column = FirstAttributeColumn; column < ColumnCount; ++column)
        EXPECT_EQ(grid->columnWidth(column), 24);
    for (int a = 0; a < ArgumentCount; ++a)
        EXPECT_EQ(grid->columnWidth(FirstArgumentColumn + a), (avail - 70) / 7);
    // The number column takes the remainder of the division, so that no gap is left at the right.
    // With 500 available, 430 / 7 gives 61 an argument and 3 over, so the number gets 73, and 7 *
    // 61 + 73 is 500 again.
    EXPECT_EQ(grid->columnWidth(NumberColumn), 70 + (avail - 70) % 7);
    QFont bold = grid->font();
    bold.setBold(true);
    int widest = 0;
    for (int column = FirstAttributeColumn; column < ColumnCount; ++column)
        widest = std::max(widest, QFontMetrics(bold).horizontalAdvance(grid->Cells(column, 0)));
    // The attribute captions stand upright, so the width of the longest one in bold decides the
    // height of the caption row, with 12 pixels of margin.
    EXPECT_EQ(grid->rowHeight(0), widest + 12);
    EXPECT_EQ(grid->rowHeight(1), 22);

    // Now less than 350 is left, and the columns stop at their minimum widths of 70 and 40.
    View->resize(500, 600);
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->columnWidth(NumberColumn), 70);
    EXPECT_EQ(grid->columnWidth(FirstArgumentColumn), 40);
}

// Dark pixels in the rectangle of the picture.
int InkIn(const QImage& image, const QRect& area)
{
    int ink = 0;
    // Both ends are included, because bottom() and right() of a QRect name its last pixel. Pixels
    // outside the image are skipped, and a grey value below 128 counts as dark, so faint edges of
    // smoothed text do not.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.valid(x, y) && qGray(image.pixel(x, y)) < 128)
                ++ink;
    return ink;
}

TEST_F(NonFiscalPrintoutsViewTest, ScreenshotOfTheLinesTab)
{
    ASSERT_TRUE(ShowView(1000, 640));
    View->Pages->setCurrentWidget(View->TabLines);
    TNonFiscalLinesGrid* grid = View->Lines;
    TypeLine(grid, 1, QStringLiteral("1"), { QStringLiteral("Pierwsza linia"), QStringLiteral("drugi") }, { 1, 3 });
    // The number is not valid here although a tick is typed in, which gives a row where the mark
    // must stay invisible.
    TypeLine(grid, 2, QStringLiteral("x"), { QStringLiteral("bez numeru") }, { 1 });
    TypeLine(grid, 3, QStringLiteral("2"), { QStringLiteral("Trzecia") });
    // Moves the current cell away from those sampled below, so that its highlight does not count
    // as ink.
    grid->setCurrentCell(5, 1);
    QCoreApplication::processEvents();

    const QImage picture = View->grab().toImage();
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/NonFiscalPrintoutsLines.png");
    ASSERT_TRUE(picture.save(path, "PNG"));
    // The file is read back, which shows that a complete picture was written.
    EXPECT_EQ(QImage(path).size(), picture.size());

    // What the grid shows, cell by cell, in the grid's own picture.
    const QImage shown = grid->viewport()->grab().toImage();
    // On a scaled display the grabbed image has more pixels than the widget has units, so cell
    // positions are multiplied by this ratio before sampling.
    const qreal scale = shown.devicePixelRatio();
    const auto cellArea = [&](int column, int row) {
        // Two pixels are cut off at each side to keep the grid lines out of the count.
        const QRect cell = grid->visualRect(grid->model()->index(row, column)).adjusted(2, 2, -2, -2);
        return QRect(cell.topLeft() * scale, cell.size() * scale);
    };
    // A set mark has more ink than a clear box; rows without a number show none.
    const int setInk = InkIn(shown, cellArea(FirstAttributeColumn + 1, 1));
    const int clearInk = InkIn(shown, cellArea(FirstAttributeColumn + 2, 1));
    EXPECT_GT(clearInk, 0);
    EXPECT_GT(setInk, clearInk);
    EXPECT_EQ(InkIn(shown, cellArea(FirstAttributeColumn + 1, 2)), 0);
    // Clear boxes look alike in all numbered rows, so the ink has to match exactly and not just be
    // above zero.
    EXPECT_EQ(InkIn(shown, cellArea(FirstAttributeColumn + 2, 3)), clearInk);
    // Texts and upright captions are drawn; the caption row is shaded.
    EXPECT_GT(InkIn(shown, cellArea(1, 1)), 0);
    EXPECT_GT(InkIn(shown, cellArea(1, 2)), 0);
    const QRect caption = cellArea(FirstAttributeColumn, 0);
    EXPECT_GT(InkIn(shown, caption), 0);
    // An upright caption needs a cell much higher than it is wide. The corner pixels compared next
    // lie beside the text and so show the background.
    EXPECT_GT(caption.height(), caption.width() * 2);
    const QColor button = grid->palette().color(QPalette::Button);
    EXPECT_EQ(QColor(shown.pixel(caption.left(), caption.top())), button);
    EXPECT_EQ(
        QColor(shown.pixel(cellArea(FirstAttributeColumn + 5, 5).topLeft())), grid->palette().color(QPalette::Base));
}

TEST_F(NonFiscalPrintoutsViewTest, TheStartTabStacksTheHeaderListOnItsBottom)
{
    ASSERT_TRUE(ShowView(800, 560));
    // This type has fifteen header variants, which gives the header list something to show.
    View->PrintoutId->setText(QStringLiteral("180"));
    QCoreApplication::processEvents();
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    EXPECT_TRUE(View->grab().save(folder + QStringLiteral("/NonFiscalPrintoutsStart.png"), "PNG"));

    const QWidget* tab = View->TabHeader;
    // The tab is checked from the bottom up, each control placed against the one below it, and the
    // type list at the top takes the height that remains. The + 1 is there because bottom() of a
    // QRect is its last row and not the edge after it.
    EXPECT_EQ(View->Header->geometry().bottom() + 1, tab->height() - 4);
    EXPECT_EQ(View->HeaderLabel->y(), View->Header->y() - 18);
    EXPECT_EQ(View->HeaderId->geometry().bottom() + 1, View->HeaderLabel->y() - 3);
    EXPECT_EQ(View->HeaderIdLabel->y(), View->HeaderId->y() - 18);
    EXPECT_EQ(View->Printout->geometry().bottom() + 1, View->HeaderIdLabel->y() - 8);
    EXPECT_GT(View->Printout->height(), 100);
    // The buttons share the send button's row under the pages.
    for (const QPushButton* button : { View->ClearGridButton, View->LoadButton, View->SaveButton, View->XmlButton })
        EXPECT_EQ(button->y(), View->ButtonSend->y());
    EXPECT_EQ(View->Pages->geometry().bottom() + 1, View->ButtonSend->y() - 8);
    // The pages keep the same margin on the left and on the right.
    EXPECT_EQ(View->Pages->x(), View->width() - View->Pages->geometry().right() - 1);
}

TEST_F(NonFiscalPrintoutsViewTest, TypeNamesAndCaptionsFollowTheLanguage)
{
    Translation::UI::SetLanguage(Translation::LanguageEnglish);
    const QString english = View->Printout->item(0)->text();
    const QString caption = View->Lines->Cells(1, 0);
    const QStringList headers = HeaderTexts(*View);
    // The language is global, so Polish is put back as soon as the English texts are collected;
    // the last two checks also need it to see the captions return.
    Translation::UI::SetLanguage(Translation::LanguagePolish);
    EXPECT_TRUE(english.startsWith(QStringLiteral("2 - "))) << english.toStdString();
    EXPECT_NE(english, U("2 - Transakcje odłożone"));
    EXPECT_TRUE(caption.endsWith(QStringLiteral("1")));
    EXPECT_NE(caption, QStringLiteral("Tekst nr 1"));
    // These headers were taken while English was set and are Polish all the same, unlike the type
    // names and the grid captions.
    EXPECT_EQ(headers.value(0), U("TRANSAKCJE ODŁOŻONE")); // printed as they are
    EXPECT_EQ(View->Printout->item(0)->text(), U("2 - Transakcje odłożone"));
    EXPECT_EQ(View->Lines->Cells(1, 0), QStringLiteral("Tekst nr 1"));
}

} // namespace
