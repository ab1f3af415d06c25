/*
 * Drives the printer settings view, a grid of numbered parameters with ticks, against an emulated
 * printer. A parameter has an index, a position in the view's list and, when it is listed, a grid
 * row; the fixture's helpers translate between them. Values come in by a read or a settings file,
 * are edited in the editor that opens on the current cell, and go out for the ticked rows in one
 * command. Whether the first read was done and the read scope are kept per run, not per view, so
 * the fixture resets them around each test.
 */
#include "Operations.Views.PrinterSettings.h"

#include "ConfigurationViewsTestSupport.h"
#include "UI.StringGrid.h"
#include "Wlan.Networks.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>

using namespace ConfigurationTest;
namespace PrinterSettings = Operations::Views::PrinterSettings;

namespace {

// Plays a computer without a network service: it fills no output and reports failure, which the
// view shows as an empty list with a placeholder.
class TNoNetworkManager : public TWlanBackend
{
public:
    bool Available() override { return false; }
    bool WifiDevices(QStringList&, QString&) override { return false; }
    bool AccessPointSsids(const QString&, QList<QByteArray>&, QString&) override { return false; }
};

// Views share the run state and the Wi-Fi backend factory across the program, so both are put in
// place before a test and taken away after it. The base class is set up first and torn down last,
// around these steps.
class PrinterSettingsViewTest : public ConfigurationViewTest
{
protected:
    void SetUp() override
    {
        ConfigurationViewTest::SetUp();
        PrinterSettings::ResetRunState();
        // Never the computer's own NetworkManager.
        Wlan::Networks::SetBackendFactory([] { return std::unique_ptr<TWlanBackend>(new TNoNetworkManager); });
    }
    void TearDown() override
    {
        PrinterSettings::ResetRunState();
        Wlan::Networks::SetBackendFactory(nullptr);
        ConfigurationViewTest::TearDown();
    }

    TPrinterSettingsView* MakeView()
    {
        auto* view = Make<TPrinterSettingsView>(74);
        if (view) {
            // Sized and shown because tests ask whether editors are visible and where rows lie,
            // which a hidden widget can't answer.
            Owner.resize(600, 500);
            view->resize(600, 500);
            Owner.show();
            view->show();
        }
        return view;
    }

    // Tests name parameters by index; the list is addressed by position, and the two differ
    // because the numbering has gaps.
    static QString ValueOf(const TPrinterSettingsView* view, int index) { return view->Value(view->PositionOf(index)); }
    static bool TickOf(const TPrinterSettingsView* view, int index) { return view->Ticked(view->PositionOf(index)); }

    // The grid row showing the parameter; -1 when it is not listed.
    static int RowOf(const TPrinterSettingsView* view, int index)
    {
        // Row 0 holds the captions, so the search starts at 1. A search text or a missing name can
        // keep a parameter out of the grid.
        for (int row = 1; row < view->Grid->RowCount(); ++row)
            if (view->PositionAtRow(row) == view->PositionOf(index))
                return row;
        return -1;
    }
};

TEST_F(PrinterSettingsViewTest, TheFirstActivationReadsOncePerRun)
{
    auto* first = MakeView();
    ASSERT_NE(first, nullptr);
    // Index and value alternate: 41 gets 3, 78 gets 5, 999 gets 1 and 151 gets a text. The message
    // box that Activate opens is answered with OK.
    Printer.Reply(TEmulatorReply::Frame("^c41\r3\r78\r5\r999\r1\r151\rSklep\r"));
    {
        TModalAnswerer answerer;
        answerer.Then(AppTest::Press(UI::Modal::mrOk));
        first->Activate();
    }
    EXPECT_TRUE(PrinterSettings::ReadDone());
    EXPECT_EQ(ValueOf(first, 41), QStringLiteral("3"));
    EXPECT_EQ(ValueOf(first, 151), QStringLiteral("Sklep"));
    // The unnamed 78 keeps its value but is never listed; 999 is unknown.
    EXPECT_EQ(ValueOf(first, 78), QStringLiteral("5"));
    EXPECT_EQ(RowOf(first, 78), -1);
    EXPECT_EQ(first->PositionOf(999), -1);
    EXPECT_EQ(first->Grid->Cells(2, RowOf(first, 41)), QStringLiteral("3 - Bardzo wysoki (H 30%)"));

    // The second view finds the first read done and sends nothing; it doesn't receive the first
    // view's values either.
    auto* second = MakeView();
    second->Activate();
    first->Activate();
    EXPECT_EQ(Sent(), QList<QByteArray>({ "^c" }));
    // Each view starts from the catalogue defaults.
    EXPECT_NE(ValueOf(second, 151), QStringLiteral("Sklep"));
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(PrinterSettingsViewTest, AFailedFirstReadOnlyWarns)
{
    auto* view = MakeView();
    // The wrong check makes the read fail, so the 1 in the answer isn't taken and parameter 41
    // keeps its default 3.
    Printer.Reply(TEmulatorReply::Frame("^c41\r1\r", TEmulatorReply::TCheck::Wrong));
    QString warning;
    {
        TModalAnswerer answerer;
        // Two boxes come up in turn; the second is the warning, whose text is kept.
        answerer.Then(AppTest::Press(UI::Modal::mrOk)).Then(AppTest::Press(UI::Modal::mrOk, &warning));
        view->Activate();
    }
    EXPECT_EQ(warning,
        U("Nie powiodło się odczytanie parametrów pracy drukarki.\r\nPrzed ustawianiem parametrów należy odczytać ich "
          "bieżące wartości."));
    EXPECT_FALSE(PrinterSettings::ReadDone());
    EXPECT_EQ(ValueOf(view, 41), QStringLiteral("3"));
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(PrinterSettingsViewTest, ARangeReadScrollsToTheNextExistingIndex)
{
    auto* view = MakeView();
    Choose(view->VersionCombo, 1);
    EXPECT_EQ(view->FromEdit->text(), QStringLiteral("0"));
    EXPECT_EQ(view->ToEdit->text(), QStringLiteral("372"));
    view->FromEdit->setText(QStringLiteral("109"));
    view->ToEdit->setText(QStringLiteral("120"));
    // The range starts at 109, but the grid moves to 111, the row the test expects for the next
    // index that exists.
    Printer.Reply(TEmulatorReply::Frame("^c111\r7\r"));
    view->ReadButton->click();
    EXPECT_EQ(Sent(), QList<QByteArray>({ "0;1^c109/120/" }));
    const int row = RowOf(view, 111);
    EXPECT_EQ(view->Grid->currentRow(), row);
    // The first row seen below the frozen caption row.
    EXPECT_EQ(view->Grid->rowAt(view->Grid->FrozenRows()->height()), row);
    EXPECT_EQ(ValueOf(view, 111), QStringLiteral("7"));

    // The scope lives on for the next view of this run.
    view->SaveState();
    auto* next = MakeView();
    EXPECT_EQ(next->VersionCombo->currentIndex(), 1);
    EXPECT_EQ(next->FromEdit->text(), QStringLiteral("109"));
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(PrinterSettingsViewTest, EditingTicksAndTickedRowsGoOutAsOneCommand)
{
    auto* view = MakeView();
    // A drop-down choice ticks the row; choosing back keeps the tick.
    const int row41 = RowOf(view, 41);
    // Making a value cell current opens the editor that suits the parameter: a drop-down, a text
    // field or a check list.
    view->Grid->setCurrentCell(row41, 2);
    ASSERT_TRUE(view->ValueCombo->isVisible());
    const QString before = ValueOf(view, 41);
    view->ValueCombo->setCurrentIndex(1);
    EXPECT_TRUE(TickOf(view, 41));
    // Works because the options of 41 stand in the order of their values, so value 3 is entry 3.
    view->ValueCombo->setCurrentIndex(before.toInt());
    EXPECT_TRUE(TickOf(view, 41));

    // A free-text row.
    view->Grid->setCurrentCell(RowOf(view, 0), 2);
    ASSERT_TRUE(view->ValueEdit->isVisible());
    view->ValueEdit->setText(QStringLiteral("120"));
    EXPECT_TRUE(TickOf(view, 0));

    // A bit set: the check list sums the bits.
    view->Grid->setCurrentCell(RowOf(view, 141), 2);
    ASSERT_TRUE(view->ValueCheckList->isVisible());
    EXPECT_EQ(view->ValueCheckList->count(), 3);
    // The three entries stand for 1, 2 and 4, all set at the start; without the second, 1 + 4 = 5
    // remains.
    view->ValueCheckList->item(1)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(ValueOf(view, 141), QStringLiteral("5"));
    EXPECT_EQ(view->Grid->Cells(2, RowOf(view, 141)), QStringLiteral("1 - na paragonie, 4 - na pozostałych"));

    view->SendButton->click();
    ASSERT_TRUE(WaitForSent(1));
    // The number before the command is the count of pairs. They go out by rising index, 0, 41,
    // 141, though 41 was ticked first.
    EXPECT_EQ(Sent(), QList<QByteArray>({ "3^c0\r120\r41\r" + before.toLatin1() + "\r141\r5\r" }));
    // Ticks and values stay after sending.
    EXPECT_TRUE(TickOf(view, 0));
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
}

// A WLAN password and a SIM PIN go to the printer and come back in the
// clear, but no log, last-sent or last-received text or capture holds them.
TEST_F(PrinterSettingsViewTest, PasswordsAndPinsNeverReachALogOrACapture)
{
    const QString password = QStringLiteral("Tajne-Haslo-WLAN");
    const QString pin = QStringLiteral("8642");
    auto* view = MakeView();
    view->Grid->setCurrentCell(RowOf(view, 152), 2);
    ASSERT_TRUE(view->ValueEdit->isVisible());
    view->ValueEdit->setText(password);
    view->Grid->setCurrentCell(RowOf(view, 165), 2);
    view->ValueEdit->setText(pin);

    Session.BeginCapture(false);
    view->SendButton->click();
    ASSERT_TRUE(WaitForSent(1));
    const QList<TDeviceCommand> captured = Session.EndCapture();
    EXPECT_EQ(Sent(), QList<QByteArray>({ "2^c152\r" + password.toLatin1() + "\r165\r" + pin.toLatin1() + "\r" }));
    ASSERT_EQ(captured.size(), 1);
    EXPECT_EQ(captured[0].Data, "2^c152\r***\r165\r***\r");
    EXPECT_TRUE(captured[0].HasSecret);
    EXPECT_FALSE(Session.LastSentSequence().contains(password.toLatin1()));

    Choose(view->VersionCombo, 1);
    view->FromEdit->setText(QStringLiteral("150"));
    view->ToEdit->setText(QStringLiteral("165"));
    // The answered password differs from the one sent, so the value check below can't pass on what
    // was typed before.
    Printer.Reply(
        TEmulatorReply::Frame("^c151\rSklep\r152\r" + password.toLatin1() + "Nowe\r165\r" + pin.toLatin1() + "\r"));
    view->ReadButton->click();
    EXPECT_EQ(ValueOf(view, 152), password + "Nowe");
    EXPECT_EQ(ValueOf(view, 165), pin);
    EXPECT_EQ(ValueOf(view, 151), QStringLiteral("Sklep"));

    // In the logs a value sits between two line ends.
    const QString clearPin = "<CR>" + pin + "<CR>";
    const QString log = LogText();
    for (const QString& text : LogLines + QStringList { log }) {
        EXPECT_FALSE(text.contains(password)) << text.toStdString();
        EXPECT_FALSE(text.contains(clearPin)) << text.toStdString();
    }
    // The masked lines must be present too; otherwise a log that missed the commands would pass
    // the checks above.
    EXPECT_TRUE(log.contains("-> <ESC>P2^c152<CR>***<CR>165<CR>***<CR>")) << log.toStdString();
    EXPECT_TRUE(log.contains("<- <ESC>P^c151<CR>Sklep<CR>152<CR>***<CR>165<CR>***<CR>")) << log.toStdString();
    EXPECT_FALSE(Session.LastReceivedSequence().contains(password.toLatin1()));
    EXPECT_FALSE(Session.LastReceivedSequence().contains("\r" + pin.toLatin1() + "\r"));
    EXPECT_TRUE(Session.LastReceivedSequence().contains("Sklep"));
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(PrinterSettingsViewTest, TickingByTheBoxesAndTheHeader)
{
    auto* view = MakeView();
    // Column 1 holds the tick boxes; a press on row 0 of it acts on the rows the search leaves.
    view->GridMousePress(RowOf(view, 5), 1);
    EXPECT_TRUE(TickOf(view, 5));
    view->SearchEdit->setText(QStringLiteral("12"));
    EXPECT_TRUE(view->ClearButton->isEnabled());
    // The search finds 12 anywhere in the index, so 12, 112 and 312 are listed together.
    EXPECT_EQ(view->Params().at(view->PositionAtRow(1)).Index, 12);
    view->GridMousePress(0, 1);
    EXPECT_TRUE(TickOf(view, 112));
    EXPECT_TRUE(TickOf(view, 312));
    view->GridMousePress(0, 1);
    EXPECT_FALSE(TickOf(view, 120));
    EXPECT_TRUE(TickOf(view, 5)); // hidden by the search, untouched
    view->SearchEdit->setText(QStringLiteral("zzzz"));
    EXPECT_EQ(view->Grid->Cells(0, 1), U("(brak dopasowań)"));
    // The row with the no-match text belongs to no parameter: a press on it does nothing and no
    // editor opens.
    view->GridMousePress(1, 1);
    view->Grid->setCurrentCell(1, 2);
    EXPECT_EQ(view->CurrentEditorPosition(), -1);

    QString message;
    view->ClearButton->click();
    // Clearing the search brings parameter 5 back; this press removes the last tick, so there is
    // nothing to send.
    view->GridMousePress(RowOf(view, 5), 1);
    {
        TModalAnswerer answerer;
        answerer.Then(AppTest::Press(UI::Modal::mrOk, &message));
        view->SendButton->click();
    }
    EXPECT_EQ(message, U("Nie zaznaczono żadnego parametru do wysłania."));
    EXPECT_TRUE(Sent().isEmpty());
}

TEST_F(PrinterSettingsViewTest, ARefusedWriteChangesNothing)
{
    auto* view = MakeView();
    view->Grid->setCurrentCell(RowOf(view, 151), 2);
    ASSERT_TRUE(view->ValueCombo->isVisible());
    // A control character inside the text, ESC, the one that opens a printer command. The escape
    // ends before P, which is no hex digit.
    view->ValueCombo->setEditText(QStringLiteral("Siec\x1BP"));
    ASSERT_TRUE(TickOf(view, 151));
    QString message;
    {
        TModalAnswerer answerer;
        answerer.Then(AppTest::Press(UI::Modal::mrOk, &message));
        view->SendButton->click();
    }
    EXPECT_EQ(message, U("Wartość parametru 151 zawiera niedozwolony znak sterujący. Nic nie zostało wysłane."));
    EXPECT_TRUE(Sent().isEmpty());
    EXPECT_TRUE(TickOf(view, 151));
    EXPECT_EQ(ValueOf(view, 151), QStringLiteral("Siec\x1BP"));
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
}

// A Wi-Fi list of one network seen by the computer.
class TOneNetwork : public TWlanBackend
{
public:
    bool Available() override { return true; }
    bool WifiDevices(QStringList& devices, QString&) override
    {
        devices = { QStringLiteral("/wifi0") };
        return true;
    }
    bool AccessPointSsids(const QString&, QList<QByteArray>& ssids, QString&) override
    {
        // The unnamed network must be left out: the test expects one entry for these two.
        ssids = { "Zaplecze", "" };
        return true;
    }
};

TEST_F(PrinterSettingsViewTest, AWifiNameIsPickedFromTheList)
{
    Wlan::Networks::SetBackendFactory([] { return std::unique_ptr<TWlanBackend>(new TOneNetwork); });
    auto* view = MakeView();
    view->Grid->setCurrentCell(RowOf(view, 227), 2);
    ASSERT_TRUE(view->ValueCombo->isVisible());
    ASSERT_TRUE(view->ValueCombo->isEditable());
    ASSERT_EQ(view->ValueCombo->count(), 1);
    view->ValueCombo->setCurrentIndex(0);
    EXPECT_EQ(ValueOf(view, 227), QStringLiteral("Zaplecze"));
    EXPECT_TRUE(TickOf(view, 227));
    view->SendButton->click();
    ASSERT_TRUE(WaitForSent(1));
    EXPECT_EQ(Sent(), QList<QByteArray>({ "1^c227\rZaplecze\r" }));

    // The backend is asked again for the next cell, so the same view now shows an empty list and
    // the reason as placeholder.
    Wlan::Networks::SetBackendFactory([] { return std::unique_ptr<TWlanBackend>(new TNoNetworkManager); });
    view->Grid->setCurrentCell(RowOf(view, 228), 2);
    EXPECT_EQ(view->ValueCombo->count(), 0);
    EXPECT_EQ(view->ValueCombo->lineEdit()->placeholderText(), U("brak sieci — brak NetworkManager"));
}

TEST_F(PrinterSettingsViewTest, CfgFilesRoundTripKeepingForeignKeys)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString fileName = folder.filePath(QStringLiteral("set.cfg"));
    {
        QFile file(fileName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The sections try different rules: a foreign section, a foreign key beside known ones, an
        // option text that doesn't exist, a section without a tick, an unnamed parameter. The byte
        // E6 is the Windows-1250 letter ć.
        file.write("[Obcy]\r\nKlucz=zostaje\r\n[41]\r\nCHECKED=1\r\nVALUE=nie ma takiej opcji\r\nUWAGA=moja\r\n"
                   "[2]\r\nCHECKED=0\r\nVALUE=7\r\n[3]\r\nVALUE=12\r\n[151]\r\nCHECKED=1\r\nVALUE=Sie\xE6\r\n"
                   "[78]\r\nCHECKED=1\r\nVALUE=9\r\n");
    }
    auto* view = MakeView();
    // A value out of parameter 5's four options, as a printer may answer.
    Printer.Reply(TEmulatorReply::Frame("^c5\r9\r41\r0\r"));
    // The read moves 41 to 0, away from its default 3, so a fall back to the default can be told
    // from no change.
    view->ReadButton->click();
    ASSERT_EQ(ValueOf(view, 41), QStringLiteral("0"));
    view->LoadFromFile(fileName);
    // An unmatched option text gives the default; a combo row without
    // options keeps its number; text rows take the text as read; missing
    // keys keep the current state; unnamed rows are not loaded.
    EXPECT_EQ(ValueOf(view, 41), QStringLiteral("3"));
    EXPECT_TRUE(TickOf(view, 41));
    EXPECT_EQ(ValueOf(view, 2), QStringLiteral("7"));
    EXPECT_EQ(ValueOf(view, 3), QStringLiteral("12"));
    EXPECT_FALSE(TickOf(view, 3));
    EXPECT_EQ(ValueOf(view, 151), QString::fromUtf8("Sieć"));
    // The file has no section 5, so the 9 from the printer survives the load.
    EXPECT_EQ(ValueOf(view, 5), QStringLiteral("9"));
    EXPECT_FALSE(TickOf(view, 78));

    // Saves over the loaded file, so the foreign keys have to be carried into the new one.
    view->SaveToFile(fileName);
    QFile written(fileName);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    EXPECT_TRUE(bytes.contains("[Obcy]\r\nKlucz=zostaje\r\n")) << bytes.left(300).toStdString();
    EXPECT_TRUE(bytes.contains("[41]\r\nCHECKED=1\r\nVALUE=3 - Bardzo wysoki (H 30%)\r\nUWAGA=moja\r\n"));
    EXPECT_TRUE(bytes.contains("[151]\r\nCHECKED=1\r\nVALUE=Sie\xE6\r\n"));
    EXPECT_TRUE(bytes.contains("[5]\r\nCHECKED=0\r\nVALUE=9\r\n"));
    EXPECT_TRUE(bytes.contains("[3]\r\nVALUE=12\r\nCHECKED=0\r\n"));
    // Parameter 78 is unticked in the view, but its section stays as the file had it.
    EXPECT_TRUE(bytes.contains("[78]\r\nCHECKED=1\r\nVALUE=9\r\n"));
    EXPECT_TRUE(bytes.contains("[372]"));
    EXPECT_FALSE(bytes.contains("[79]"));

    auto* other = MakeView();
    other->LoadFromFile(fileName);
    for (int i = 0; i < view->Params().size(); ++i) {
        // Unnamed parameters aren't loaded, and 5 is checked separately after the loop.
        if (view->Params().at(i).Name.isEmpty() || view->Params().at(i).Index == 5)
            continue;
        EXPECT_EQ(other->Ticked(i), view->Ticked(i)) << view->Params().at(i).Index;
        EXPECT_EQ(other->Value(i), view->Value(i)) << view->Params().at(i).Index;
    }
    // Saved as its number, the out-of-range value loads as the default.
    EXPECT_EQ(ValueOf(other, 5), QStringLiteral("0"));
}

TEST_F(PrinterSettingsViewTest, ScreenshotShowsTicksAndShadedRows)
{
    auto* view = MakeView();
    view->GridMousePress(RowOf(view, 1), 1);
    view->GridMousePress(RowOf(view, 3), 1);
    // The condition never holds, so this simply waits out its limit before the picture is taken.
    AppTest::WaitFor([] { return false; }, 50);
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/PrinterSettingsView.png");
    ASSERT_TRUE(view->grab().save(path, "PNG"));

    const QImage image = view->Grid->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const qreal ratio = image.devicePixelRatio();
    // Widget coordinates are scaled to image pixels: at a ratio of 2, x = 10 reads pixel 20.
    auto pixel = [&](int x, int y) { return image.pixel(int(x * ratio), int(y * ratio)); };
    // Takes column before row, the reverse of the model's index().
    auto cellCentre
        = [&](int column, int row) { return view->Grid->visualRect(view->Grid->model()->index(row, column)).center(); };
    // Odd rows are shaded against even ones, in the value column's margin.
    const QPoint even = cellCentre(2, 2);
    const QPoint odd = cellCentre(2, 3);
    const QRect evenCell = view->Grid->visualRect(view->Grid->model()->index(2, 2));
    const QRect oddCell = view->Grid->visualRect(view->Grid->model()->index(3, 2));
    // Only y comes from the cell centres; x is taken next to the right edge, clear of the cell
    // text.
    EXPECT_NE(pixel(evenCell.right() - 1, even.y()), pixel(oddCell.right() - 1, odd.y()));
    // A ticked box differs from an unticked one on the same shading.
    auto boxPixels = [&](int row) {
        const QPoint centre = cellCentre(1, row);
        QList<QRgb> pixels;
        for (int dy = -4; dy <= 4; ++dy)
            for (int dx = -4; dx <= 4; ++dx)
                pixels << pixel(centre.x() + dx, centre.y() + dy);
        return pixels;
    };
    EXPECT_NE(boxPixels(RowOf(view, 1)), boxPixels(RowOf(view, 5)));
}

} // namespace
