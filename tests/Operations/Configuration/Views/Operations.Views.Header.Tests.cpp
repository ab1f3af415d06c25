/*
 * Tests the header view from reading and editing to sending, header files and stored state. A test
 * starts with MakeView, which activates the view so that it holds the example header, then changes
 * it with SetHeader or the widgets and looks at Header(), the line pictures, the Errors list or
 * the frames in Sent(). The printer's side is scripted beforehand with Printer.Reply or
 * Model.Answer. A header that was read or restored is padded to at least ten lines, while the
 * choice of eight or ten decides how many are shown and carried by a frame or file.
 */
#include "Operations.Views.Header.h"

#include "Configuration.h"
#include "ConfigurationViewsTestSupport.h"
#include "Operations.Views.HeaderRender.h"
#include "Protocol.FrameCodec.h"
#include "Protocol.SequenceCodec.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QToolButton>

using namespace ConfigurationTest;
namespace ViewHeader = Operations::Views::Header;

namespace {

class HeaderViewTest : public ConfigurationViewTest
{
protected:
    THeaderView* MakeView()
    {
        auto* view = Make<THeaderView>(145);
        // A null view is returned as it is, so that activation does not crash before the caller
        // can check it.
        if (view)
            view->Activate();
        return view;
    }

    // Shows the error or warning box's text.
    QString MessageOf(const std::function<void()>& action)
    {
        QString message;
        // Queued before the action runs, because the modal box blocks it until answered.
        TModalAnswerer answerer;
        answerer.Then(AppTest::Press(UI::Modal::mrOk, &message));
        action();
        return message;
    }

    // Answers the next file dialog with the path.
    static TModalAnswerer::TAnswer Choose(const QString& path)
    {
        // The path is captured by value because the answer runs after this function has returned.
        // The cast to a reference throws if another kind of dialog shows up. This member hides
        // ConfigurationTest::Choose, hence the full name for combo boxes in the tests below.
        return [path](QDialog& dialog) {
            dynamic_cast<QFileDialog&>(dialog).selectFile(path);
            return int(QDialog::Accepted);
        };
    }

    QString WriteFile(const QString& name, const QByteArray& data)
    {
        const QString path = Folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
        return path;
    }

    QTemporaryDir Folder;
};

THeader Lines(std::initializer_list<THeaderLine> lines)
{
    THeader header;
    header.Lines = lines;
    return header;
}

// The view pads what it reads, so an expected header has to be padded too before the two are
// compared. The parameter is a copy, so the caller's header stays short.
THeader Padded(THeader header)
{
    ViewHeader::PadToTenLines(header);
    return header;
}

TEST_F(HeaderViewTest, FirstActivationShowsTheExampleInEightLines)
{
    auto* view = MakeView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Header(), ViewHeader::ExampleHeader());
    EXPECT_EQ(view->Header().Lines.size(), 10);
    EXPECT_EQ(view->Header().Lines[2].Fields.value(0).Text, QStringLiteral("00-000"));
    EXPECT_EQ(view->Header().Lines[2].Fields.value(1).Text, QStringLiteral("Miasto"));
    EXPECT_EQ(view->VisibleLines(), 8);
    EXPECT_EQ(view->LineCharCount(), 64);
    // 64 columns of 9 pixels give 576; a line of normal height is 28.
    EXPECT_EQ(view->LinePicture(0).size(), QSize(576, 28));
    EXPECT_FALSE(view->BtnBold->isEnabled());
}

TEST_F(HeaderViewTest, ReadingSetsTheLineChoiceByMarker)
{
    auto* view = MakeView();
    // In the frame !a marks ten lines and #a eight. The view starts with eight, so with the
    // ten-line case first either answer has to change the choice.
    const struct
    {
        QByteArray Answer;
        int Choice;
    } cases[] = {
        { "1;1!a1/1/1/FIRMA\r", 1 },
        { "1;1#a1/1/1/FIRMA\r", 0 },
    };
    for (const auto& c : cases) {
        Printer.Reply(TEmulatorReply::Frame(c.Answer));
        view->ButtonRead->click();
        EXPECT_EQ(view->PossibleLines->currentIndex(), c.Choice) << c.Answer.constData();
        EXPECT_EQ(view->VisibleLines(), c.Choice ? 10 : 8);
        EXPECT_EQ(
            view->Header(), Padded(Lines({ { haCenter, hfaBold, { { hfkTaxPayerName, QStringLiteral("FIRMA") } } } })));
    }
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(HeaderViewTest, ABadAnswerKeepsTheHeader)
{
    auto* view = MakeView();
    const struct
    {
        QByteArray Answer;
        const char* Error;
    } cases[] = {
        { " \r\n", "Brak danych nagłówka" },
        { "1;1/1/1/FIRMA\r", "Brak znacznika nagłówka (#a/!a)" },
    };
    for (const auto& c : cases) {
        Errors.clear();
        Printer.Reply(TEmulatorReply::Frame(c.Answer));
        view->ButtonRead->click();
        ASSERT_EQ(Errors.size(), 1) << c.Error;
        EXPECT_EQ(Errors[0], U(c.Error));
        EXPECT_EQ(view->Header(), ViewHeader::ExampleHeader());
    }
}

TEST_F(HeaderViewTest, SendingWritesTheCarriedLines)
{
    auto* view = MakeView();
    view->ButtonSend->click();
    // A tax-payer name only on line 9 passes the checks in eight-line mode, yet is not sent.
    THeader header = Lines({ { haCenter, {}, { { hfkStreet, QStringLiteral("ul. A") } } },
        { haLeft, {}, { { hfkPostalCode, QStringLiteral("00-001") }, { hfkCity, QStringLiteral("X") } } } });
    // Padding first makes Lines[8] exist; the header built above has two lines and the index would
    // be out of range.
    ViewHeader::PadToTenLines(header);
    header.Lines[8].Fields = { { hfkTaxPayerName, QStringLiteral("FIRMA") } };
    view->SetHeader(header);
    view->ButtonSend->click();
    ASSERT_TRUE(WaitForSent(2));
    // The counts before the marker are the number of lines and then the fields in each: 3;1;2;2 is
    // three lines of one, two and two fields. Empty lines at the end are left out. 1/0/7/4 means
    // centred, plain font, then the kinds of the two fields, whose texts follow, each ended by CR.
    EXPECT_EQ(Sent(),
        QList<QByteArray>({ "3;1;2;2#a1/1/1/FIRMA TESTOWA\r1/0/7/4/ul. Testowa\r12\r1/0/2/3/00-000\rMiasto\r",
            "2;1;2#a1/0/7/ul. A\r0/0/2/3/00-001\rX\r" }));
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(HeaderViewTest, AnInvalidHeaderIsShownNotSent)
{
    auto* view = MakeView();
    view->ButtonClearClick();
    EXPECT_EQ(MessageOf([&] { view->ButtonSend->click(); }), U("Brak nazwy podatnika"));
    THeader tooLong = ViewHeader::ExampleHeader();
    tooLong.Lines[0].Fields[0].Text = QString(33, u'A'); // bold holds 30 on 64 columns
    view->SetHeader(tooLong);
    EXPECT_EQ(
        MessageOf([&] { view->ButtonSend->click(); }), U("Linia 1 jest zbyt długa (długość: 33, maksymalnie: 30)."));
    EXPECT_TRUE(Sent().isEmpty());
}

TEST_F(HeaderViewTest, AFieldHoldingAControlCharacterIsRefusedOnOpeningAndBeforeSending)
{
    auto* view = MakeView();
    const QString refused = U("Pole 2 w linii 2 zawiera niedozwolony znak sterujący.");
    const struct
    {
        QChar Control;
        bool InFile; // a file can carry it (a CR ends the field there)
    } cases[] = { { QChar(0x1B), true }, { QChar(0x7F), true }, { QChar(u'\r'), false }, { QChar(0x85), false } };
    for (const auto& c : cases) {
        THeader header = ViewHeader::ExampleHeader();
        header.Lines[1].Fields[1].Text = QStringLiteral("1") + c.Control + QStringLiteral("2");
        if (c.InFile) {
            // Written by hand or by an older program: refused, the view unchanged.
            const QString path = WriteFile(
                QStringLiteral("control.txt"), ViewHeader::HeaderFileLine(header, false).toLatin1() + "\r\n");
            QString message;
            {
                TModalAnswerer answerer;
                answerer.Then(Choose(path)).Then(AppTest::Press(UI::Modal::mrOk, &message));
                view->ButtonOpenClick();
            }
            EXPECT_EQ(message, U("Nie udało się odczytać nagłówka z pliku:\r\n") + refused) << int(c.Control.unicode());
            EXPECT_EQ(view->Header(), ViewHeader::ExampleHeader());
        }
        view->SetHeader(header);
        EXPECT_EQ(MessageOf([&] { view->ButtonSend->click(); }), refused) << int(c.Control.unicode());
        // Needed for the next pass, which expects the example to be still in place after a refused
        // file.
        view->SetHeader(ViewHeader::ExampleHeader());
    }
    EXPECT_TRUE(Sent().isEmpty());
}

TEST_F(HeaderViewTest, EditingALine)
{
    auto* view = MakeView();
    view->LineClick(1);
    EXPECT_EQ(view->EditIndex(), 1);
    EXPECT_TRUE(view->BtnCenter->isChecked());
    ASSERT_EQ(view->FieldRows().size(), 2);
    // Field kinds start at 1 and the list at 0, hence the difference of one.
    EXPECT_EQ(view->FieldRows()[0].Kind->currentIndex(), hfkStreet - 1);

    view->FieldRows()[1].Text->setText(QStringLiteral("12A"));
    // setText does not emit textEdited, the signal for typing, so the test emits it by hand to
    // make the view take over the text.
    Q_EMIT view->FieldRows()[1].Text->textEdited(QStringLiteral("12A"));
    EXPECT_EQ(view->Header().Lines[1].Fields[1].Text, QStringLiteral("12A"));

    view->FAddField->click();
    ASSERT_EQ(view->FieldRows().size(), 3);
    EXPECT_EQ(view->Header().Lines[1].Fields[2], (THeaderField { hfkAdditional, QString() }));
    // The rows move up after a removal, so taking row 0 three times empties the line. FieldRows()
    // is asked for anew each time, as the rows change.
    for (int i = 0; i < 3; ++i)
        view->FieldRows()[0].Remove->click();
    EXPECT_TRUE(view->Header().Lines[1].Fields.isEmpty());
    EXPECT_TRUE(view->FieldRows().isEmpty());

    view->BtnRight->click();
    EXPECT_EQ(view->Header().Lines[1].Align, haRight);
    view->Btn2xH->click();
    EXPECT_EQ(view->LinePicture(1).height(), 56);

    // Bold and double width never go together, whichever comes second.
    view->Btn2xW->click();
    // Bold wins both times. Clicked second, it is set and double width is dropped; clicked first,
    // it makes the later double width fail. The message is the same.
    EXPECT_EQ(MessageOf([&] { view->BtnBold->click(); }),
        U("Czcionki pogrubionej (nagłówkowej) nie można użyć w podwójnej szerokości."));
    EXPECT_EQ(view->Header().Lines[1].Font, THeaderFontAttrs(hfaBold | hfa2xHeight));
    EXPECT_FALSE(view->Btn2xW->isChecked());
    EXPECT_EQ(MessageOf([&] { view->Btn2xW->click(); }),
        U("Czcionki pogrubionej (nagłówkowej) nie można użyć w podwójnej szerokości."));
    EXPECT_EQ(view->Header().Lines[1].Font, THeaderFontAttrs(hfaBold | hfa2xHeight));

    view->LineClick(1);
    EXPECT_EQ(view->EditIndex(), -1);
    EXPECT_FALSE(view->BtnBold->isEnabled());
}

TEST_F(HeaderViewTest, SwitchingToEightLinesClosesTheEditorOfLineTen)
{
    auto* view = MakeView();
    ConfigurationTest::Choose(view->PossibleLines, 1);
    view->LineClick(9);
    ConfigurationTest::Choose(view->PossibleLines, 1);
    EXPECT_EQ(view->EditIndex(), 9);
    ConfigurationTest::Choose(view->PossibleLines, 0);
    EXPECT_EQ(view->EditIndex(), -1);
}

TEST_F(HeaderViewTest, DetectionSetsTheProfile)
{
    auto* view = MakeView();
    // The two answers are keyed by the command they reply to. The 44 in the second one becomes the
    // column count, and with the wide font a column takes 13 pixels: 44 * 13 = 572.
    Model.Answer("1$v", "#VKESTRO 1.0/");
    Model.Answer("3$i", "$I1\r44\r80\r");
    view->DetectButton->click();
    EXPECT_EQ(view->DeviceProfile->currentIndex(), int(hdpKESTRO44_80));
    EXPECT_EQ(view->LineCharCount(), 44);
    EXPECT_TRUE(view->UsesWideFont());
    EXPECT_EQ(view->LinePicture(0).width(), 572);
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(HeaderViewTest, HeaderFileRoundTrip)
{
    auto* view = MakeView();
    const struct
    {
        int Choice;
        const char* Marker;
    } cases[] = { { 0, "#a" }, { 1, "!a" } };
    for (const auto& c : cases) {
        THeader header = ViewHeader::ExampleHeader();
        header.Lines[1].Fields[0].Text = U("ul. Źródlana ąćęłńóśżź");
        header.Lines[9].Fields = { { hfkAdditional, U("Łódź") } };
        view->SetHeader(header);
        ConfigurationTest::Choose(view->PossibleLines, c.Choice);
        const QString path = Folder.filePath(QStringLiteral("naglowek%1.txt").arg(c.Choice));
        {
            TModalAnswerer answerer;
            answerer.Then(Choose(path));
            view->ButtonSaveClick();
        }
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray content = file.readAll();
        // The file must be plain printable ASCII even with Polish letters in the header. A byte
        // above 126 fails whether char is signed or not: it is then either negative or too large.
        for (const char byte : content)
            EXPECT_TRUE(byte == '\r' || byte == '\n' || (byte >= 32 && byte <= 126)) << int(byte);
        THeader read;
        bool tenLines = false;
        ViewHeader::ParseHeaderFileLine(QString::fromLatin1(content.trimmed()), read, tenLines);
        EXPECT_EQ(tenLines, c.Choice == 1);
        EXPECT_TRUE(QString::fromLatin1(Protocol::FrameCodec::DecodeFrame(Protocol::SequenceCodec::DecodeSequence(
                                            QString::fromLatin1(content.trimmed()))))
                        .contains(QLatin1String(c.Marker)));

        // Emptied and switched to the other line count, so that opening has to restore both the
        // header and the choice.
        view->ButtonClearClick();
        ConfigurationTest::Choose(view->PossibleLines, 1 - c.Choice);
        {
            TModalAnswerer answerer;
            answerer.Then(Choose(path));
            view->ButtonOpenClick();
        }
        THeader expected = header;
        if (c.Choice == 0)
            expected.Lines[9] = THeaderLine(); // eight-line files carry eight lines
        EXPECT_EQ(view->Header(), expected) << c.Marker;
        EXPECT_EQ(view->PossibleLines->currentIndex(), c.Choice);
    }
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(HeaderViewTest, ABadFileLeavesTheViewUnchanged)
{
    auto* view = MakeView();
    const struct
    {
        QByteArray Content;
        const char* Start;
    } cases[] = {
        { "", "Plik jest pusty." },
        { "2;1#a1/1/1/X\r", "Nie udało się odczytać nagłówka z pliku:\r\n" },
        { QByteArray(64 * 1024 + 1, 'x'), "Nie udało się odczytać nagłówka z pliku:\r\n" },
    };
    int n = 0;
    for (const auto& c : cases) {
        const QString path = WriteFile(QStringLiteral("bad%1.txt").arg(n++), c.Content);
        QString message;
        {
            TModalAnswerer answerer;
            answerer.Then(Choose(path)).Then(AppTest::Press(UI::Modal::mrOk, &message));
            view->ButtonOpenClick();
        }
        // Only the beginning is compared, because the reason for the failure can follow the common
        // text.
        EXPECT_TRUE(message.startsWith(U(c.Start))) << message.toStdString();
        EXPECT_EQ(view->Header(), ViewHeader::ExampleHeader());
    }
}

TEST_F(HeaderViewTest, StateRestoresTheHeaderAndClampsCounts)
{
    auto* view = MakeView();
    THeader header = ViewHeader::ExampleHeader();
    header.Lines[4] = { haRight, hfaInverse | hfa2xHeight, { { hfkAdditional, QStringLiteral("X") } } };
    view->SetHeader(header);
    ConfigurationTest::Choose(view->DeviceProfile, int(hdp42));
    view->DeviceProfileChange();
    view->SaveState();
    auto* again = Make<THeaderView>(145);
    // Activation fills in the example only where nothing was restored, so the saved header has to
    // come through unchanged.
    again->Activate();
    EXPECT_EQ(again->Header(), header);
    EXPECT_EQ(again->LineCharCount(), 42);

    const QString section = QStringLiteral("Operacja.THeaderView");
    // A line count of 2000000000 is cut to 100 and a field count likewise; 3 lines are padded to
    // 10; -7 fields count as none. The last number is the field count of the first line, the only
    // one whose FC key is set.
    const struct
    {
        const char* LineCount;
        const char* FieldCount;
        int Lines;
        int Fields;
    } cases[] = {
        { "2000000000", "1", 100, 1 },
        { "3", "2000000000", 10, 100 },
        { "-5", "1", 10, 1 }, // nothing restored: the example stays
        { "2", "-7", 10, 0 },
    };
    for (const auto& c : cases) {
        AppTest::ResetSettings();
        AppTest::SetSetting(section, QStringLiteral("Saved"), QStringLiteral("1"));
        AppTest::SetSetting(section, QStringLiteral("LineCount"), QLatin1String(c.LineCount));
        AppTest::SetSetting(section, QStringLiteral("L0.FC"), QLatin1String(c.FieldCount));
        auto* restored = Make<THeaderView>(145);
        // A restored header is padded to ten lines as soon as it is loaded.
        if (c.LineCount[0] != '-') {
            EXPECT_EQ(restored->Header().Lines.size(), c.Lines) << c.LineCount;
        }
        // With -5 lines the header is checked only from here on, as the example arrives with
        // activation; its first line has one field.
        restored->Activate();
        EXPECT_EQ(restored->Header().Lines.size(), c.Lines) << c.LineCount;
        EXPECT_EQ(restored->Header().Lines[0].Fields.size(), c.Fields) << c.LineCount << "/" << c.FieldCount;
    }
}

TEST_F(HeaderViewTest, SavingErasesKeysOfAnOlderLongerHeader)
{
    auto* view = MakeView();
    THeader header = ViewHeader::ExampleHeader();
    header.Lines.append(THeaderLine { haLeft, {}, { { hfkAdditional, QStringLiteral("11") } } });
    view->SetHeader(header);
    view->SaveState();
    const QString section = QStringLiteral("Operacja.THeaderView");
    EXPECT_EQ(Configuration::Config().ReadString(section, QStringLiteral("L10.F0.T"), QString()), QStringLiteral("11"));
    view->ButtonExampleClick();
    view->SaveState();
    // The default "gone" comes back only if the key does not exist; a key left with an empty text
    // would give an empty string.
    EXPECT_EQ(Configuration::Config().ReadString(section, QStringLiteral("L10.F0.T"), QStringLiteral("gone")),
        QStringLiteral("gone"));
    EXPECT_EQ(
        Configuration::Config().ReadString(section, QStringLiteral("LineCount"), QString()), QStringLiteral("10"));
}

TEST_F(HeaderViewTest, ScreenshotsOfTheExampleOnEachProfile)
{
    auto* view = MakeView();
    view->resize(700, 560);
    view->show();
    for (int profile = 0; profile <= int(hdp42); ++profile) {
        ConfigurationTest::Choose(view->DeviceProfile, profile);
        // Lets the pending layout and paint events run for the new profile before the picture is
        // taken.
        QCoreApplication::processEvents();
        const QImage shot = view->grab().toImage();
        ASSERT_FALSE(shot.isNull());
        const QString path = QDir(Folder.path()).filePath(QStringLiteral("header-profile-%1.png").arg(profile));
        EXPECT_TRUE(shot.save(path));
        EXPECT_EQ(view->LinePicture(0).width(),
            Operations::Views::HeaderRender::HeaderLinePixelWidth(view->LineCharCount(), view->UsesWideFont()));
        // The bold centred name leaves black ink in the middle of line 1.
        const QImage line = view->LinePicture(0);
        bool ink = false;
        // Searches the middle third, for 576 pixels x from 192 to 383, and stops at the first
        // pixel darker than 128.
        for (int x = line.width() / 3; x < 2 * line.width() / 3 && !ink; ++x)
            for (int y = 0; y < line.height() && !ink; ++y)
                ink = qGray(line.pixel(x, y)) < 128;
        EXPECT_TRUE(ink) << profile;
    }
}

} // namespace
