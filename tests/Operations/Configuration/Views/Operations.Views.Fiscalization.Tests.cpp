/*
 * Exercises the fiscalization view from filling its fields to the exact sequence of commands sent.
 * The chosen protocol decides the path: the header may be checked with ^h, the version read with
 * 1$v, and for one printer family two parameters are written with 1^c before the final record goes
 * out. A failure at one step must keep the later ones from being sent, so the tests compare the
 * complete list of commands. The other tests cover the helpers that fill the fields: reading the
 * NIP, the table of tax offices, the pasted QR code and the saved state.
 */
#include "Operations.Views.Fiscalization.h"

#include "ConfigurationViewsTestSupport.h"
#include "DateTimeSelector.h"
#include "Frame.PrintTextEditor.h"
#include "Operations.Views.FieldMark.h"
#include "QRCode.Form.h"
#include "TestValues.h"
#include "UI.RadioGroup.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

using namespace ConfigurationTest;

namespace {

using FiscalizationViewTest = ConfigurationViewTest;

// Both answers differ only in the device name after 1#V, so the name alone decides whether the
// parameters 116 and 117 are written.
const QByteArray KestroVersion = "1#VKESTRO ONLINE/2.01/1.00/";
const QByteArray OtherVersion = "1#VMALVO ONLINE/2.01/1.00/";

// A view ready for a first fiscalization: category "Ogólna", office 0202.
TFiscalizationView* Prepared(TFiscalizationView* view, int protocol)
{
    // The protocol comes first because it decides which fields are enabled; under protocol 1, for
    // instance, the category is disabled.
    Choose(view->ProtocolVersion, protocol);
    Choose(view->DeviceCategory, 0);
    view->TaxOfficeCode->setText(QStringLiteral("0202"));
    view->FServicePointEditor->SetFormattedText(QStringLiteral("SERWIS"));
    view->FileNumber->setText(QStringLiteral("EW-1"));
    return view;
}

// The record is one @f command whose fields each end with \r. Fields that Prepared does not set
// carry the view's own sample values. An empty fileNumber still leaves its \r, so the positions of
// the later fields do not move. The literals are split after \x86 and \x92 because the next
// letters, d and a, are hex digits and would otherwise become part of the escape.
QByteArray Record(const char* head, const char* fileNumber)
{
    // The emulator's link sends texts in Mazovia.
    return QByteArray(head)
        + "@f123-456-78-90\r0202\rUrz\x86"
          "d Skarbowy w Boles\x92"
          "awcu\rSERWIS\rJan Przyk\x92"
          "adowy\rKMZ/975\r"
        + fileNumber + "\r123-456-78-90\r";
}

TEST_F(FiscalizationViewTest, AfterAMemoryChangeTheHeaderAndVersionComeFirst)
{
    for (const bool kestro : { true, false }) {
        // Each pass answers from its own model, so the version of one pass cannot serve the next,
        // and the count taken below skips the commands already logged.
        Printer.SetResponder({});
        TPrinterModel model;
        model.Answer("^h", ValidHeaderAnswer(), true);
        model.Answer("1$v", kestro ? KestroVersion : OtherVersion);
        Printer.SetResponder(model.Responder());
        const qsizetype before = Sent().size();
        auto* view = Prepared(Make<TFiscalizationView>(4), 3);
        ASSERT_NE(view, nullptr);
        view->ButtonSend->click();
        const QByteArray record = Record("0;0;0;0;0", "EW-1");
        QList<QByteArray> expected = { "^h", "1$v" };
        // Parameters 116 and 117 are set to 0 for the first device name only, and they must come
        // after the version, which decides on them, and before the record.
        if (kestro)
            expected << "1^c116\r0\r"
                     << "1^c117\r0\r";
        expected << record;
        ASSERT_TRUE(WaitForSent(before + expected.size()));
        EXPECT_EQ(Sent().mid(before), expected) << kestro;
        EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
        delete view;
    }
}

TEST_F(FiscalizationViewTest, AFirstFiscalizationReadsNoVersion)
{
    Model.Answer("^h", ValidHeaderAnswer(), true);
    // The version can be answered although it must not be asked for, so a stray 1$v would simply
    // show up as an extra command in the list.
    Model.Answer("1$v", KestroVersion);
    auto* view = Prepared(Make<TFiscalizationView>(4), 2);
    Choose(view->DeviceCategory, 7);
    view->Mode->SetItemIndex(1);
    view->ButtonSend->click();
    ASSERT_TRUE(WaitForSent(2));
    // The head starts with the mode and a code for the category. The code is not always the index:
    // index 7 gives 10, while index 4 gives 4 in the QR code test. Under protocol 2 the file
    // number stays empty even though Prepared filled it in.
    EXPECT_EQ(Sent(), QList<QByteArray>({ "^h", Record("1;10;0;0;0", "") }));
}

TEST_F(FiscalizationViewTest, OlderProtocolsWriteTheNIPWithoutAHeader)
{
    Model.Answer("1$v", KestroVersion);
    auto* view = Make<TFiscalizationView>(4);
    // Protocol 1 skips the header check and sends a short 0$n command with the two NIPs in place
    // of the long @f record, so the tabs that feed the record are hidden.
    Choose(view->ProtocolVersion, 1);
    EXPECT_TRUE(view->NIP2->isEnabled());
    EXPECT_FALSE(view->DeviceCategory->isEnabled());
    EXPECT_FALSE(view->PageControl->isTabVisible(1));
    EXPECT_FALSE(view->PageControl->isTabVisible(2));
    view->NIP2->setText(QStringLiteral("526-025-02-74"));
    view->ButtonSend->click();
    ASSERT_TRUE(WaitForSent(4));
    // Training mode too gets the parameters written.
    EXPECT_EQ(Sent(), QList<QByteArray>({ "1$v", "1^c116\r0\r", "1^c117\r0\r", "0$n123-456-78-90/526-025-02-74/" }));
}

TEST_F(FiscalizationViewTest, AnInvalidHeaderStopsBeforeTheVersion)
{
    // This header has a company line but no postal code. The quoted reason in the message comes
    // from that check, and the version must not be read after it fails.
    Model.Answer("^h", "1;1#a1/0/1/FIRMA\r", true);
    Model.Answer("1$v", KestroVersion);
    auto* view = Prepared(Make<TFiscalizationView>(4), 3);
    view->ButtonSend->click();
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_EQ(Errors.first(),
        U("Przed fiskalizacją należy zaprogramować prawidłowy nagłówek.\r\n"
          "Sprawdzenie nagłówka zakończyło się błędem:\r\n\"Brak kodu pocztowego\"."));
    EXPECT_EQ(Sent(), QList<QByteArray>({ "^h" }));

    // A printer that does not answer is a failed check as well.
    Errors.clear();
    Printer.SetResponder({});
    view->ButtonSend->click();
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_TRUE(Errors.first().startsWith(U("Przed fiskalizacją należy zaprogramować prawidłowy nagłówek.")));
    // The list covers both clicks, so exactly one new ^h was tried and nothing followed it.
    EXPECT_EQ(Sent(), QList<QByteArray>({ "^h", "^h" }));
}

TEST_F(FiscalizationViewTest, ARefusedParameterWriteStopsBeforeTheRecord)
{
    UseErrorMode(ehmQueryResults);
    Model.Answer("^h", ValidHeaderAnswer(), true);
    Model.Answer("1$v", KestroVersion);
    // Parameter 116 is accepted before 117 is refused with error 9. The run stops there: no record
    // goes out, and no command is sent to undo the first write.
    Model.Fail("1^c117", 9);
    auto* view = Prepared(Make<TFiscalizationView>(4), 3);
    view->ButtonSend->click();
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_TRUE(Errors.first().contains(QStringLiteral("9"))) << Errors.first().toStdString();
    EXPECT_EQ(Sent(), QList<QByteArray>({ "^h", "1$v", "1^c116\r0\r", "1^c117\r0\r" }));
}

TEST_F(FiscalizationViewTest, MissingChoicesAndControlCharactersSendNothing)
{
    auto* view = Make<TFiscalizationView>(4);
    EXPECT_EQ(view->DeviceCategory->currentIndex(), -1);
    QString reason;
    // Recordable makes the check without sending or opening a dialog and hands back the same text
    // that the send button shows in its message box.
    EXPECT_FALSE(view->Recordable(reason));
    EXPECT_EQ(reason, U("Przed fiskalizacją należy dokonać wyboru w polu \"Kategoria kasy\"."));
    QString message;
    {
        TModalAnswerer answerer;
        answerer.Then(AppTest::Press(UI::Modal::mrOk, &message));
        view->ButtonSend->click();
    }
    EXPECT_EQ(message, U("Przed fiskalizacją należy dokonać wyboru w polu \"Kategoria kasy\"."));

    Choose(view->ProtocolVersion, 3);
    Choose(view->DeviceCategory, 1);
    EXPECT_TRUE(view->Recordable(reason));
    // Spaces alone count as a missing file number.
    view->FileNumber->setText(QStringLiteral("  "));
    {
        TModalAnswerer answerer;
        answerer.Then(AppTest::Press(UI::Modal::mrOk, &message));
        view->ButtonSend->click();
    }
    EXPECT_EQ(message, U("Przed fiskalizacją należy wprowadzić dane w polu \"Numer ewidencyjny\"."));

    view->FileNumber->setText(QStringLiteral("EW-1"));
    // \r ends a field in the record, so one inside a surname would shift every field after it. The
    // view refuses the text instead of removing the character.
    view->ServicemanSurname->setText(QStringLiteral("Nowak\rX"));
    {
        TModalAnswerer answerer;
        answerer.Then(AppTest::Press(UI::Modal::mrOk, &message));
        view->ButtonSend->click();
    }
    EXPECT_EQ(message,
        U("Pole \"Imię i nazwisko serwisanta\" zawiera niedozwolony znak sterujący. Nic nie zostało wysłane."));
    // The refusal also opens the tab with the offending field. The same holds for the tax office
    // code further down, which sits on another tab.
    EXPECT_EQ(view->PageControl->currentWidget(), view->ServicemanTabSheet);

    view->ServicemanSurname->setText(QStringLiteral("Nowak"));
    view->TaxOfficeCode->setText(QStringLiteral("02\x01"));
    {
        TModalAnswerer answerer;
        answerer.Then(AppTest::Press(UI::Modal::mrOk, &message));
        view->ButtonSend->click();
    }
    EXPECT_EQ(message, U("Pole \"Kod (4 cyfry)\" zawiera niedozwolony znak sterujący. Nic nie zostało wysłane."));
    EXPECT_EQ(view->PageControl->currentWidget(), view->TaxOfficeTabSheet);
    EXPECT_TRUE(Sent().isEmpty());
    // These refusals appear in message boxes, not in the error list, which is why that list stays
    // empty.
    EXPECT_TRUE(Errors.isEmpty());
}

TEST_F(FiscalizationViewTest, ReadingTheNIPFillsTheField)
{
    Model.Answer("1$i", "1$Ia\rb\rc\rd\r526-025-02-74\r", true);
    auto* view = Make<TFiscalizationView>(4);
    EXPECT_TRUE(Operations::Views::FieldMark::IsMarkedInvalid(view->NIP1)); // the sample NIP
    view->ButtonReadNIP1->click();
    EXPECT_EQ(view->NIP1->text(), QStringLiteral("526-025-02-74"));
    EXPECT_FALSE(Operations::Views::FieldMark::IsMarkedInvalid(view->NIP1));
    EXPECT_EQ(Sent(), QList<QByteArray>({ "1$i" }));

    // A printer without the answer's marker empties it.
    Printer.Reply(TEmulatorReply::Frame("#X0"));
    view->ButtonReadNIP1->click();
    EXPECT_EQ(view->NIP1->text(), QString());
}

TEST_F(FiscalizationViewTest, OfficesAreFoundByNameAndCode)
{
    TFiscalizationView view;
    EXPECT_EQ(view.TaxOfficeName->count(), 400);
    EXPECT_EQ(view.TaxOfficeName->currentIndex(), -1);
    // Choosing an office fills both the editor and the code. It also works the other way round:
    // typing a known code selects the office and replaces the text, without the code in brackets
    // that the list shows.
    Choose(view.TaxOfficeName, 0);
    EXPECT_EQ(view.FTaxOfficeEditor->FormattedText(), U("Urząd Skarbowy w Bolesławcu"));
    EXPECT_EQ(view.TaxOfficeCode->text(), QStringLiteral("0202"));

    view.TaxOfficeCode->setText(QStringLiteral("0204"));
    EXPECT_EQ(view.TaxOfficeName->currentText(), U("Urząd Skarbowy w  Dzierżoniowie [0204]"));
    EXPECT_EQ(view.FTaxOfficeEditor->FormattedText(), U("Urząd Skarbowy w  Dzierżoniowie"));

    // A search narrows the list to the matches and selects the first one, here 3218 out of two.
    // From then on a typed code is looked up in the narrowed list only.
    view.TaxOfficeCity->setText(QStringLiteral("Szczecin"));
    view.ButtonSearch->click();
    EXPECT_EQ(view.TaxOfficeName->count(), 2);
    EXPECT_EQ(view.TaxOfficeCode->text(), QStringLiteral("3218"));
    view.TaxOfficeCode->setText(QStringLiteral("3271"));
    EXPECT_EQ(view.TaxOfficeName->currentIndex(), 1);
    view.TaxOfficeCode->setText(QStringLiteral("0202")); // not in the list: nothing changes
    EXPECT_EQ(view.TaxOfficeName->currentIndex(), 1);

    // A search without a match also clears the code and the text, so no office from an earlier
    // choice remains in the record.
    view.TaxOfficeText->setText(QStringLiteral("nic takiego"));
    view.ButtonSearch->click();
    EXPECT_EQ(view.TaxOfficeName->count(), 0);
    EXPECT_EQ(view.TaxOfficeCode->text(), QString());
    EXPECT_EQ(view.FTaxOfficeEditor->FormattedText(), QString());
}

TEST_F(FiscalizationViewTest, TheIdentifierKeepsItsCharactersInCapitals)
{
    TFiscalizationView view;
    // The space and ż are dropped while ł is kept and capitalised. That leaves six characters, and
    // the cursor must end up behind the last of them.
    view.ServicemanIdentifierNumber->setText(U("kmz ż/9ł"));
    EXPECT_EQ(view.ServicemanIdentifierNumber->text(), U("KMZ/9Ł"));
    EXPECT_EQ(view.ServicemanIdentifierNumber->cursorPosition(), 6);
    EXPECT_FALSE(Operations::Views::FieldMark::IsMarkedInvalid(view.ServicemanIdentifierNumber));
    // The space is filtered out, so the field ends up empty and is marked invalid.
    view.ServicemanIdentifierNumber->setText(QStringLiteral(" "));
    EXPECT_TRUE(Operations::Views::FieldMark::IsMarkedInvalid(view.ServicemanIdentifierNumber));
}

TEST_F(FiscalizationViewTest, StateKeepsTheTextsButNeverTheCategory)
{
    const QString section = QStringLiteral("Operacja.TFiscalizationView");
    {
        TFiscalizationView view;
        Choose(view.DeviceCategory, 3);
        view.FTaxOfficeEditor->SetFormattedText(U("\x1b|Urząd\nul. Długa"));
        view.FServicePointEditor->SetFormattedText(QStringLiteral("AB"));
        view.FIdentifierDate->SetDateTime(Date(2023, 4, 5));
        view.SaveState();
        QStringList snapshot;
        view.CaptureSnapshot(snapshot);
        EXPECT_TRUE(snapshot.contains(QStringLiteral("DeviceCategory=3")));
    }
    const TConfiguration& config = Configuration::Config();
    // Texts are stored as hex digits: A is 41 and B is 42. This lets the ESC and the line break in
    // the office text come back unchanged.
    EXPECT_EQ(config.ReadString(section, QStringLiteral("TekstPunktu"), QString()), QStringLiteral("4142"));
    EXPECT_EQ(config.ReadString(section, QStringLiteral("DataUprawnien"), QString()), QStringLiteral("2023-04-05"));
    // The default "none" comes back only if the key is absent, so this shows that nothing at all
    // was stored and not just an empty value.
    EXPECT_EQ(
        config.ReadString(section, QStringLiteral("DeviceCategory"), QStringLiteral("none")), QStringLiteral("none"));
    {
        TFiscalizationView view;
        view.LoadState();
        EXPECT_EQ(view.FTaxOfficeEditor->FormattedText(), U("\x1b|Urząd\nul. Długa"));
        EXPECT_EQ(view.FServicePointEditor->FormattedText(), QStringLiteral("AB"));
        EXPECT_EQ(view.FIdentifierDate->DateTime(), Date(2023, 4, 5));
        EXPECT_EQ(view.DeviceCategory->currentIndex(), -1);
    }
    // Odd digits give an empty text; an impossible date is ignored.
    AppTest::SetSetting(section, QStringLiteral("TekstPunktu"), QStringLiteral("414"));
    AppTest::SetSetting(section, QStringLiteral("DataUprawnien"), QStringLiteral("2023-13-05"));
    // Even a category that is present in the settings must be ignored by LoadState, so the user
    // has to choose it each time.
    AppTest::SetSetting(section, QStringLiteral("DeviceCategory"), QStringLiteral("2"));
    TFiscalizationView view;
    // The expected date is taken from the new view before loading, so the check does not depend on
    // the clock.
    const TDateTime today = view.FIdentifierDate->DateTime();
    view.LoadState();
    EXPECT_EQ(view.FServicePointEditor->FormattedText(), QString());
    EXPECT_EQ(view.FIdentifierDate->DateTime(), today);
    EXPECT_EQ(view.DeviceCategory->currentIndex(), -1);
    // A recording keeps the category.
    QStringList snapshot { QStringLiteral("[") + section + QStringLiteral("]"), QStringLiteral("DeviceCategory=5") };
    view.ApplySnapshot(snapshot);
    EXPECT_EQ(view.DeviceCategory->currentIndex(), 5);
}

// The fiscalization of an on-line printer from start to end: the office from
// the table, the serviceman's data from a pasted QR code.
TEST_F(FiscalizationViewTest, FiscalizesWithAnOfficeAndAPastedQRCode)
{
    Model.Answer("^h", ValidHeaderAnswer(), true);
    Model.Answer("1$v", OtherVersion);
    auto* view = Make<TFiscalizationView>(4);
    Choose(view->ProtocolVersion, 2);
    Choose(view->DeviceCategory, 4);
    // The search ignores case: the lower-case text finds the office written with a capital S.
    view->TaxOfficeText->setText(QStringLiteral("szczecinku"));
    view->ButtonSearch->click();
    // The pasted data is converted on the way in: <ESC> and <LF> become the characters \x1b and
    // \n, the full name is split at the space, and the date is read day first, so 01-02-2024 is 1
    // February 2024.
    const QString json = U("{\"QRCodeData\":{\"Text\":\"<ESC>+SERWIS KAS<LF>ul. Polna 2\","
                           "\"ServiceManName\":\"Anna Nowak\",\"ServiceManIDNumber\":\"ŁKM/1\","
                           "\"ServiceManIDDateOfIssue\":\"01-02-2024\",\"ServiceTaxPayerID\":\"526-025-02-74\"}}");
    {
        TModalAnswerer answerer;
        answerer.Then([&](QDialog& dialog) {
            auto& form = dynamic_cast<TQRCodeForm&>(dialog);
            EXPECT_EQ(form.ServicemanName->text(), QStringLiteral("Jan"));
            EXPECT_TRUE(form.QRCodeJSON->text().isEmpty());
            EXPECT_FALSE(form.Bitmap().isNull());
            form.QRCodeJSON->setText(json);
            // QLineEdit emits textEdited for user input but not for setText, so the signal is sent
            // by hand to imitate the paste. The form then takes the data over and empties the
            // field.
            Q_EMIT form.QRCodeJSON->textEdited(json);
            EXPECT_TRUE(form.QRCodeJSON->text().isEmpty());
            return int(UI::Modal::mrOk);
        });
        view->ButtonQRCode->click();
    }
    EXPECT_EQ(view->ServicemanName->text(), QStringLiteral("Anna"));
    EXPECT_EQ(view->ServicemanSurname->text(), QStringLiteral("Nowak"));
    EXPECT_EQ(view->ServicemanIdentifierNumber->text(), U("ŁKM/1"));
    EXPECT_EQ(view->FIdentifierDate->DateTime(), Date(2024, 2, 1));
    EXPECT_EQ(view->FServicePointEditor->FormattedText(), QStringLiteral("\x1b+SERWIS KAS\nul. Polna 2"));

    view->ApplyIdentifierPatch->setChecked(true);
    view->Mode->SetItemIndex(1);
    view->ButtonSend->click();
    ASSERT_TRUE(WaitForSent(2));
    // With ApplyIdentifierPatch ticked, Ł in the identifier goes out as the UTF-8 bytes C5 81,
    // while ą in the office name remains the single Mazovia byte 86. The empty field after the
    // identifier is the file number, which protocol 2 leaves blank.
    EXPECT_EQ(Sent().last(),
        QByteArray("1;4;0;0;0@f123-456-78-90\r3218\rUrz\x86"
                   "d Skarbowy w Szczecinku\r\x1b+SERWIS KAS\nul. Polna 2\r"
                   "Anna Nowak\r\xC5\x81KM/1\r\r526-025-02-74\r"));
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
}

} // namespace
