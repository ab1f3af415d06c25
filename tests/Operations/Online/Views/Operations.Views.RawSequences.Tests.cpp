// The sent-sequence, read-sequence and send-text-file views against the
// scripted printer.
#include "Communication.h"
#include "Configuration.h"
#include "Operations.Views.ReadSequence.h"
#include "Operations.Views.SendTextFile.h"
#include "Operations.Views.SentSequence.h"
#include "Protocol.FrameCodec.h"
#include "Protocol.SequenceCodec.h"
#include "RawToolsTestSupport.h"

#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>

using namespace RawToolsTest;

namespace {

// The ids the views are made with. The tests that save a view and make another rely on both using
// the same id to find the same settings.
constexpr int SentSequenceId = 47;
constexpr int ReadSequenceId = 57;
constexpr int SendTextFileId = 61;

QByteArray AllBytes()
{
    // The counter is an int because a char could never reach 256 and the loop would not end. The
    // result holds 0x00 to 0xFF in rising order, each once.
    QByteArray all;
    for (int byte = 0; byte < 256; ++byte)
        all.append(char(byte));
    return all;
}

QString SettingsText()
{
    return Configuration::Config().Ini().Text();
}

// The tests type into a view's widgets, click its buttons and compare what reached the scripted
// printer, the settings or a file. Errors collects what the actions report, so a test that expects
// none checks at its end that it is empty.
class RawSequenceViewsTest : public RawToolsViewTest
{
protected:
    // Waits until the bytes the printer sent unasked are in the link's buffer.
    ::testing::AssertionResult Arrived(qsizetype count)
    {
        // Peeking leaves the bytes for the read under test. The peek returns at most the number
        // asked for, so the wait also ends when more than that has come in.
        return TestWait::Until([&] { return Session.Communication().PeekReadBuffer(count).size() == count; },
            std::to_string(count) + " bytes' arrival");
    }
};

TEST_F(RawSequenceViewsTest, InsertButtonsAndCharacterCodes)
{
    auto view = Make<TSentSequenceView>(SentSequenceId);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->Code->text(), "FF");
    view->Sequence->setPlainText("AB");
    QTextCursor caret = view->Sequence->textCursor();
    // Between A and B, so that an insertion at the caret can be told from one appended at the end.
    caret.setPosition(1);
    // textCursor() returned a copy; moving it has no effect on the memo until it is set back.
    view->Sequence->setTextCursor(caret);
    view->InsertChar->click();
    view->InsertESC->click();
    view->InsertCAN->click();
    // A number with no button's character behind it inserts nothing: the text below ends its
    // insertions with CAN.
    view->SpecialCharClick(99);
    EXPECT_EQ(view->Sequence->toPlainText(), "A<#$FF><ESC><CAN>B");

    // A character that is no hex digit, an empty field and a negative number each give the
    // message, and the memo stays as it was.
    for (const char* code : { "G1", "", "-1" }) {
        view->Code->setText(QString::fromLatin1(code));
        EXPECT_EQ(MessageOf([&] { view->InsertChar->click(); }), U("Nieprawidłowy kod znaku.")) << code;
    }
    view->Code->setText("zz");
    EXPECT_EQ(view->Code->text(), "ZZ") << "typed upper-case";
    EXPECT_EQ(view->Sequence->toPlainText(), "A<#$FF><ESC><CAN>B");
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
}

TEST_F(RawSequenceViewsTest, CheckDigitsAreRenewed)
{
    auto view = Make<TSentSequenceView>(SentSequenceId);
    // The expected text comes from the codecs themselves, so no check digits are written out here.
    // It is the frame in the notation of the memo, with its start, digits and end.
    const QString framed = Protocol::SequenceCodec::EncodeSequence(Protocol::FrameCodec::EncodeFrame("#s"));
    const struct
    {
        QString Before;
        QString After;
    } cases[] = {
        { "<ESC>P#sXY<ESC>\\", framed }, // wrong digits replaced
        { "#sXY", framed }, // no frame: the last two characters are taken for the old digits
        { "ab", Protocol::SequenceCodec::EncodeSequence(Protocol::FrameCodec::EncodeFrame("ab")) },
    };
    // The old digits XY are dropped before the new ones are worked out, so the first two cases end
    // in the same frame. Two characters alone are not taken for digits: "ab" is framed whole
    // instead of being stripped to nothing.
    for (const auto& c : cases) {
        view->Sequence->setPlainText(c.Before);
        view->CRC->click();
        EXPECT_EQ(view->Sequence->toPlainText(), c.After) << c.Before.toStdString();
    }
}

TEST_F(RawSequenceViewsTest, SequenceFilesHoldTheBytesOnly)
{
    auto view = Make<TSentSequenceView>(SentSequenceId);
    const QString path = Folder.filePath("all.seq");
    view->Sequence->setPlainText(Protocol::SequenceCodec::EncodeSequence(AllBytes()));
    ClickWithFile(view->SaveButton, path, "seq");
    // The file holds 256 raw bytes, not the longer notation that the memo shows for them.
    EXPECT_EQ(TestFiles::ReadFile(path), AllBytes());
    // Emptied first, so that the text compared after loading can only come from the file.
    view->ClearButton->click();
    EXPECT_TRUE(view->Sequence->toPlainText().isEmpty());
    ClickWithFile(view->LoadButton, path, "seq");
    EXPECT_EQ(view->Sequence->toPlainText(), Protocol::SequenceCodec::EncodeSequence(AllBytes()));

    view->Sequence->setPlainText(U("<ESC>P<#$00>ą"));
    ClickWithFile(view->SaveButton, path, "seq");
    // The length is given because the literal has a zero byte inside, which would end it after two
    // bytes. The letter ą is U+0105, so its low byte is 0x05.
    EXPECT_EQ(TestFiles::ReadFile(path), QByteArray("\x1bP\x00\x05", 4)) << "a letter from 256 up keeps its low byte";
    // Line-end bytes in a file come back as the marks <CR> and <LF>, not as a line break in the
    // memo; otherwise a lone CR or LF could not be told from a pair.
    ClickWithFile(view->LoadButton, WriteFile("crlf.seq", "\r\nA"), "seq");
    EXPECT_EQ(view->Sequence->toPlainText(), "<CR><LF>A");

    // A cancelled dialog and a file too large change nothing.
    ClickWithFile(view->LoadButton, QString(), "seq");
    // 1024 * 1024 + 1 is 1048577 bytes, the number the message must name.
    ClickWithFile(view->LoadButton, WriteFile("big.seq", QByteArray(1024 * 1024 + 1, 'x')), "seq");
    EXPECT_EQ(view->Sequence->toPlainText(), "<CR><LF>A");
    // One error for two attempts: the cancelled dialog reports nothing.
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_TRUE(Errors.first().startsWith(U("Plik "))) << Errors.first().toStdString();
    EXPECT_TRUE(Errors.first().endsWith(U(" jest za duży (1048577 bajtów).")));
}

TEST_F(RawSequenceViewsTest, SendsTheMemoRawWithItsLineBreaks)
{
    auto view = Make<TSentSequenceView>(SentSequenceId);
    // A real line break in the memo goes out as CR LF. With ESC, P, #, s, CR, LF and 0xFF that
    // makes the seven bytes awaited below, and no check digits or frame end are added.
    view->Sequence->setPlainText("<ESC>P#s\n<#$FF>");
    view->ButtonSend->click();
    ASSERT_TRUE(Printer.WaitForReceived(7));
    EXPECT_EQ(Printer.Received(), QByteArray("\x1bP#s\r\n\xff"));
    EXPECT_EQ(Session.LastSentSequence(), QByteArray("\x1bP#s\r\n\xff"));
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();

    // The clipboard takes and gives the notation.
    view->CopyButton->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "<ESC>P#s\n<#$FF>");
    // The marks <CR> and <LF> are plain text here and survive the paste, while the real CR LF
    // between them becomes the memo's single line break.
    QGuiApplication::clipboard()->setText("<CR>\r\n<LF>");
    view->PasteButton->click();
    EXPECT_EQ(view->Sequence->toPlainText(), "<CR>\n<LF>");
}

TEST_F(RawSequenceViewsTest, StateKeepsEveryLine)
{
    auto view = Make<TSentSequenceView>(SentSequenceId);
    view->Code->setText("1B");
    // Five lines, counting the two empty ones in the middle and the empty one after the last
    // break. The last text saved below has three, so the entries numbered 3 and 4 must disappear.
    view->Sequence->setPlainText("a\n\n\n<ESC>\n");
    view->SaveState();
    view->Sequence->setPlainText("b");
    view->SaveState(); // a shorter text leaves no lines of the longer one behind
    view->Sequence->setPlainText("\n<ESC> x\n");
    view->SaveState();
    const QString settings = SettingsText();
    EXPECT_TRUE(settings.contains("Sekw_Linie=3")) << settings.toStdString();
    // Lines are numbered from 0, so three lines end at Sekw_2. A leftover Sekw_3 would come from
    // the first save.
    EXPECT_FALSE(settings.contains("Sekw_3=")) << settings.toStdString();
    // The first view is gone before the next is made, so the text and the code can only come from
    // the settings.
    view.reset();

    auto again = Make<TSentSequenceView>(SentSequenceId);
    EXPECT_EQ(again->Sequence->toPlainText(), "\n<ESC> x\n");
    EXPECT_EQ(again->Code->text(), "1B");
}

TEST_F(RawSequenceViewsTest, OpensOnTheLastSequenceWithSecretsMasked)
{
    {
        // The scope ends with this block, before the view is made. The masking therefore has to
        // hold for the stored sequence and not just while the secret is declared.
        TDeviceSession::TSecretScope secret(Session, QStringList { QStringLiteral("4711PIN") });
        Session.ExecuteChecked("#k4711PIN/");
    }
    auto view = Make<TSentSequenceView>(SentSequenceId);
    // Stands for a text brought back from the settings; Activate must replace it with the last
    // sequence sent.
    view->Sequence->setPlainText("restored");
    view->Activate();
    // Only the start is compared, which leaves the check digits and the frame end out of the test.
    EXPECT_TRUE(view->Sequence->toPlainText().startsWith("<ESC>P#k***/"))
        << view->Sequence->toPlainText().toStdString();
    EXPECT_FALSE(view->Sequence->toPlainText().contains("4711"));
    // What Activate put in the memo is saved like typed text, so an unmasked secret would end up
    // in the settings file.
    view->SaveState();
    EXPECT_FALSE(SettingsText().contains("4711")) << SettingsText().toStdString();

    // The read view shows the last answer, masked the same way.
    Model.Answer("#k", "#K4711PIN", true);
    {
        TDeviceSession::TSecretScope secret(Session, QStringList { QStringLiteral("4711PIN") });
        Session.SendAndReceive("#k", true);
    }
    auto read = Make<TReadSequenceView>(ReadSequenceId);
    read->Activate();
    EXPECT_TRUE(read->Sequence->toPlainText().contains("***")) << read->Sequence->toPlainText().toStdString();
    EXPECT_FALSE(read->Sequence->toPlainText().contains("4711"));
}

TEST_F(RawSequenceViewsTest, ReadsUpToTheEndSequenceAndLeavesTheRest)
{
    auto view = Make<TReadSequenceView>(ReadSequenceId);
    ASSERT_TRUE(view);
    QString reason;
    // The view sends no command, so there is nothing to record; the reason comes back through the
    // argument.
    EXPECT_FALSE(view->Recordable(reason));
    EXPECT_EQ(reason,
        U("Ta operacja tylko odczytuje dane, które przysłało urządzenie, i nie wysyła żadnej komendy — nie można jej "
          "nagrać."));
    // Index 1 reads up to an end sequence and index 0 reads a number of bytes. A new view starts
    // with the end of a frame as its sequence.
    EXPECT_EQ(view->EndType->currentIndex(), 1);
    EXPECT_EQ(view->EndChar->text(), "<ESC>\\");

    Printer.Send("\x1bP#S12AB\x1b\\tail");
    // The frame is 10 bytes and "tail" 4. Waiting for all 14 makes sure that the second read finds
    // its bytes already there.
    ASSERT_TRUE(Arrived(14));
    view->ButtonRead->click();
    // The end sequence belongs to what is read, and the check digits AB are shown as they came.
    // "tail" stays in the buffer for the next read.
    EXPECT_EQ(view->Sequence->toPlainText(), "<ESC>P#S12AB<ESC>\\");
    AppTest::Choose(view->EndType, 0);
    view->Count->setText("4");
    view->ButtonRead->click();
    EXPECT_EQ(view->Sequence->toPlainText(), "tail");
    EXPECT_TRUE(Printer.Received().isEmpty()) << "a read sends nothing";

    // A count that is no number reads 256 bytes.
    Printer.Send(QByteArray(300, 'x'));
    ASSERT_TRUE(Arrived(300));
    view->Count->setText("abc");
    view->ButtonRead->click();
    EXPECT_EQ(view->Sequence->toPlainText(), QString(256, 'x'));
    // 300 bytes less the 256 read leave 44. The peek asks for more than that, so its size is the
    // true remainder.
    EXPECT_EQ(Session.Communication().PeekReadBuffer(100).size(), 44);
    view->ClearButton->click();
    EXPECT_TRUE(view->Sequence->toPlainText().isEmpty());
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
}

TEST_F(RawSequenceViewsTest, TheEndTypeShowsItsEdit)
{
    auto view = Make<TReadSequenceView>(ReadSequenceId);
    // isHidden looks at the widget's own state, so the answer does not depend on whether the
    // window around it is shown.
    EXPECT_TRUE(view->Count->isHidden());
    EXPECT_FALSE(view->EndChar->isHidden());
    AppTest::Choose(view->EndType, 0);
    EXPECT_FALSE(view->Count->isHidden());
    EXPECT_TRUE(view->EndChar->isHidden());
    EXPECT_FALSE(view->EndChar->isEnabled());
    view->SaveState();
    view.reset();
    auto again = Make<TReadSequenceView>(ReadSequenceId);
    EXPECT_EQ(again->EndType->currentIndex(), 0);
    EXPECT_FALSE(again->Count->isHidden()) << "restoring the type shows its edit";
    EXPECT_TRUE(again->EndChar->isHidden());
}

TEST_F(RawSequenceViewsTest, TextLinesAreSeparateRawWrites)
{
    auto view = Make<TSendTextFileView>(SendTextFileId);
    ASSERT_TRUE(view);
    view->TextFile->setPlainText("#s<cr>\n\n#s<cR>");
    // During the capture the commands are collected instead of sent. The exact nine bytes received
    // from the second click confirm that the first put nothing on the link.
    Session.BeginCapture(true);
    view->ButtonSend->click();
    const QList<TDeviceCommand> captured = Session.EndCapture();
    ASSERT_EQ(captured.size(), 3);
    // Only the lower-case <cr> turns into a carriage return; the mixed-case <cR> in the third line
    // goes out letter by letter. The empty line in between still makes a command, with no data.
    EXPECT_EQ(captured[0].Data, QByteArray("#s\r"));
    EXPECT_EQ(captured[1].Data, QByteArray());
    EXPECT_EQ(captured[2].Data, QByteArray("#s<cR>"));
    for (const TDeviceCommand& command : captured)
        EXPECT_EQ(command.Kind, dckRaw);

    view->ButtonSend->click();
    // Three bytes from the first line, none from the second and six from the third.
    ASSERT_TRUE(Printer.WaitForReceived(9));
    EXPECT_EQ(Printer.Received(), QByteArray("#s\r#s<cR>")) << "nothing between the lines";
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
}

TEST_F(RawSequenceViewsTest, AWindows1250FileSendsItsOwnBytes)
{
    auto view = Make<TSendTextFileView>(SendTextFileId);
    // 17 bytes in Windows-1250, one for each letter and space. The file's last line end does not
    // make a third, empty line in the memo.
    const QByteArray polish = "za\xbf\xf3\xb3\xe6 g\xea\x9c\x6c\xb9 ja\x9f\xf1";
    ClickWithFile(view->LoadButton, WriteFile("polski.txt", polish + "\r\n#s<cr>\r\n"), "txt");
    EXPECT_EQ(MemoLines(view->TextFile), QStringList({ U("zażółć gęślą jaźń"), "#s<cr>" }));
    view->ButtonSend->click();
    // The three bytes more are "#s" and the carriage return made from <cr>. The line breaks of the
    // file are not sent.
    ASSERT_TRUE(Printer.WaitForReceived(polish.size() + 3));
    EXPECT_EQ(Printer.Received(), polish + "#s\r");

    // A save keeps the encoding of the last load: none here, then UTF-8.
    const QString saved = Folder.filePath("zapis.txt");
    ClickWithFile(view->SaveButton, saved, "txt");
    EXPECT_EQ(TestFiles::ReadFile(saved), polish + "\r\n#s<cr>\r\n");
    // The byte order mark EF BB BF is what marks this file as UTF-8. The sign ∑ does not exist in
    // Windows-1250, so saving it back shows that the encoding was kept.
    ClickWithFile(view->LoadButton, WriteFile("utf8.txt", "\xEF\xBB\xBF\xe2\x88\x91\r\n"), "txt");
    view->TextFile->setPlainText(view->TextFile->toPlainText() + U("\nż"));
    ClickWithFile(view->SaveButton, saved, "txt");
    // The mark is written again and each line ends with CR LF, the last one too, although the memo
    // has no break after it.
    EXPECT_EQ(TestFiles::ReadFile(saved), QByteArray("\xEF\xBB\xBF\xe2\x88\x91\r\n\xc5\xbc\r\n"));
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
}

TEST_F(RawSequenceViewsTest, ALineOutsideWindows1250StopsTheSendBeforeTheFirstLine)
{
    auto view = Make<TSendTextFileView>(SendTextFileId);
    // The first line could be sent by itself, so this tells a check of the whole text from one
    // made line by line while sending. Lines are counted from 1 in the message.
    view->TextFile->setPlainText(U("#s\nsuma ∑"));
    view->ButtonSend->click();
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_EQ(Errors.first(), U("Wiersz 2 zawiera znak spoza strony kodowej Windows-1250."));
    // Another action shows that nothing went before it.
    Session.SendRaw("end");
    ASSERT_TRUE(Printer.WaitForReceived(3));
    EXPECT_EQ(Printer.Received(), QByteArray("end"));

    // Saved in Windows-1250 the same line is refused, the file left alone.
    const QString saved = WriteFile("stary.txt", "stary\r\n");
    ClickWithFile(view->SaveButton, saved, "txt");
    ASSERT_EQ(Errors.size(), 2);
    EXPECT_EQ(Errors.last(), U("Wiersz 2 zawiera znak spoza strony kodowej Windows-1250."));
    EXPECT_EQ(TestFiles::ReadFile(saved), QByteArray("stary\r\n"));
}

TEST_F(RawSequenceViewsTest, TheTextIsKeptLineByLine)
{
    auto view = Make<TSendTextFileView>(SendTextFileId);
    // Five lines, the last one empty. They are numbered from 0, so the empty end is stored as L_4.
    view->TextFile->setPlainText("a\n\n\nb\n");
    view->SaveState();
    view.reset();
    auto again = Make<TSendTextFileView>(SendTextFileId);
    EXPECT_EQ(again->TextFile->toPlainText(), "a\n\n\nb\n");
    EXPECT_TRUE(SettingsText().contains("L_4=")) << SettingsText().toStdString();
}

TEST_F(RawSequenceViewsTest, TheInsertGroupStands140PixelsAboveTheBottom)
{
    auto view = Make<TSentSequenceView>(SentSequenceId);
    view->resize(600, 400);
    // Qt holds back the resize event of a widget that is not visible, so it is delivered by hand
    // to make the view lay itself out.
    QResizeEvent resize(view->size(), view->size());
    QCoreApplication::sendEvent(view.get(), &resize);
    // 400 - 140 gives the top at 260, and 600 less a margin of 8 on both sides gives the width of
    // 584. The button below starts 6 pixels under the group: 260 + 56 + 6 = 322.
    EXPECT_EQ(view->GroupInsert->geometry(), QRect(8, 260, 584, 56));
    EXPECT_EQ(view->CRC->geometry(), QRect(8, 322, 584, 25));
    EXPECT_EQ(view->Sequence->x(), 8);
    // QRect::bottom() and right() name the last pixel inside, hence the + 1. The memo ends 8
    // pixels above the group.
    EXPECT_EQ(view->Sequence->geometry().bottom() + 1, 260 - 8);
    // Code lies inside the group, so its place is measured against the group's width of 584, not
    // the view's.
    EXPECT_EQ(view->Code->geometry().right() + 1, 584 - 8);
    EXPECT_EQ(view->InsertChar->geometry().right() + 1, view->Code->x() - 4);
}

} // namespace
