// The event-log view against the scripted printer: the records, cancel,
// the text export and the range kept.
#include "Operations.Views.Events.h"

#include "DateTimeSelector.h"
#include "LongReadsTestSupport.h"

#include <QComboBox>
#include <QLineEdit>

#include <atomic>
#include <memory>

using namespace LongReadsTest;

namespace {

// Events: two records and the end, Windows-1250 data taken as received.
TEmulatorReply EventAnswer(const TEmulatorRequest& request, int n)
{
    // Just the polling command is answered. The command that sets the range gets silence, and as
    // the read reports no error, the view does not wait for a reply to it.
    if (request.Payload != "12$o")
        return TEmulatorReply::Silence();
    // Polls 1 and 2 return records numbered by n, from the third on the all-zero record ends the
    // log. For n = 1 the fields are record 1, event 34, 3 bytes of data and the data itself.
    return TEmulatorReply::Frame(
        n <= 2 ? QByteArray("40#X") + QByteArray::number(n) + "/34/3/Za\xb3\r" : "40#X0/0/0/\r", TCheck::None);
}

TEST_F(LongReadViewTest, EventsReadShowsTheRecordsAndSavesThem)
{
    auto view = Make<TEventsView>(124);
    ASSERT_TRUE(view);
    EXPECT_FALSE(view->FromDate->isHidden());
    EXPECT_TRUE(view->FromNumber->isHidden());
    EXPECT_FALSE(view->SaveButton->isEnabled());
    Choose(view->RangeType, 1);
    EXPECT_TRUE(view->FromDate->isHidden());
    EXPECT_FALSE(view->FromNumber->isHidden());
    view->FromNumber->setText(QStringLiteral("1"));
    view->ToNumber->setText(QStringLiteral("100"));
    // The responder holds its own share of the counter, so the counter lives as long as the
    // responder does, even after this function's variables are gone.
    auto count = std::make_shared<std::atomic<int>>(0);
    Printer.SetResponder([count](const TEmulatorRequest& request) {
        // The counter moves on polls alone; counting the range command as well would shift the
        // records by one.
        return EventAnswer(request, request.Payload == "12$o" ? ++*count : 0);
    });
    view->ButtonRead->click();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
    // One range command with both numbers, then three polls: two for the records and one that
    // meets the end.
    EXPECT_EQ(Sent(), QList<QByteArray>({ "11$o1/100/", "12$o", "12$o", "12$o" }));
    const QStringList expected = { QStringLiteral("Rekord nr 1. Zanik zasilania"),
        QStringLiteral("  Rozmiar danych: 3"), U("  Dane: Zał"), QStringLiteral("Rekord nr 2. Zanik zasilania"),
        QStringLiteral("  Rozmiar danych: 3"), U("  Dane: Zał"), QStringLiteral("KONIEC ODCZYTU") };
    EXPECT_EQ(Text(view->Data).split(u'\n'), expected);
    ASSERT_TRUE(view->SaveButton->isEnabled());
    EXPECT_FALSE(view->CancelButton->isEnabled());

    const QString path = Folder.filePath(QStringLiteral("zdarzenia.txt"));
    // An empty name stands for a dialog the user cancelled, and no file may appear.
    SaveAs(view->SaveButton, QString(), "Do jakiego pliku zapisać odczytane zdarzenia?");
    EXPECT_FALSE(QFile::exists(path));
    SaveAs(view->SaveButton, path, "Do jakiego pliku zapisać odczytane zdarzenia?");
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
    // The file goes back to Windows-1250, with ł as the byte B3 that was received, and its lines
    // end in CR LF, the last one included.
    EXPECT_EQ(ReadFile(path),
        QByteArray("Rekord nr 1. Zanik zasilania\r\n  Rozmiar danych: 3\r\n  Dane: Za\xb3\r\n"
                   "Rekord nr 2. Zanik zasilania\r\n  Rozmiar danych: 3\r\n  Dane: Za\xb3\r\nKONIEC ODCZYTU\r\n"));

    // The range choice is kept; the dates start from today.
    view->SaveState();
    view.reset();
    auto again = Make<TEventsView>(124);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->RangeType->currentIndex(), 1);
    EXPECT_TRUE(again->FromDate->isHidden());
    EXPECT_EQ(again->ToNumber->text(), QStringLiteral("100"));
}

TEST_F(LongReadViewTest, EventsCancelMidwayKeepsTheLinesShown)
{
    auto view = Make<TEventsView>(124);
    ASSERT_TRUE(view);
    // This printer never sends the end record, so the read can finish just through the cancel
    // button.
    Printer.SetResponder([](const TEmulatorRequest& request) {
        return request.Payload == "12$o" ? TEmulatorReply::Frame("40#X1/1/0/\r", TCheck::None)
                                         : TEmulatorReply::Silence();
    });
    // The click has to be arranged beforehand, because the next call does not return until the
    // read is over.
    ClickWhenPumped(view->CancelButton);
    view->ButtonRead->click();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
    const QList<QByteArray> sent = Sent();
    // One range command and a single poll: after the cancel no further record is requested. The
    // untouched view selects by date and starts with "10$o", where the number range used "11$o".
    ASSERT_EQ(sent.size(), 2);
    EXPECT_TRUE(sent[0].startsWith("10$o")) << sent[0].toStdString();
    EXPECT_EQ(Text(view->Data).split(u'\n').size(), 3);
    EXPECT_TRUE(view->SaveButton->isEnabled());
    EXPECT_TRUE(view->ButtonRead->isEnabled());
}

TEST_F(LongReadViewTest, ASaveWaitsForTheRunningReadToEnd)
{
    auto view = Make<TEventsView>(124);
    ASSERT_TRUE(view);
    Choose(view->RangeType, 1);
    auto count = std::make_shared<std::atomic<int>>(0);
    Printer.SetResponder([count](const TEmulatorRequest& request) {
        return EventAnswer(request, request.Payload == "12$o" ? ++*count : 0);
    });
    view->ButtonRead->click();
    ASSERT_TRUE(view->SaveButton->isEnabled());

    // A second read; "Zapisz" clicked as soon as the first record shows.
    *count = 0;
    // Starts as true so that the test also fails if the timer below does not fire during the read.
    bool enabledDuringRead = true;
    // The zero timer runs as soon as the read lets events through, which puts its click in the
    // middle of the read. Qt ignores click() on a disabled button, so no save dialog may open.
    QTimer::singleShot(0, view.get(), [&] {
        enabledDuringRead = view->SaveButton->isEnabled();
        TModalAnswerer noDialog;
        view->SaveButton->click();
    });
    view->ButtonRead->click();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
    EXPECT_FALSE(enabledDuringRead);

    const QString path = Folder.filePath(QStringLiteral("after.txt"));
    SaveAs(view->SaveButton, path, "Do jakiego pliku zapisać odczytane zdarzenia?");
    const QList<QByteArray> lines = ReadFile(path).split('\n');
    // Seven lines, each ended by a line feed, split into eight pieces with the last one empty. The
    // end line is therefore at index 6 and still has its carriage return.
    EXPECT_EQ(lines.size(), 8) << "two records of three lines, the end line, nothing after it";
    EXPECT_EQ(lines.value(6), QByteArray("KONIEC ODCZYTU\r"));
}

} // namespace
