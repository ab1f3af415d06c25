// The hub settings against the scripted printer: the address it starts
// with, the refusal of an empty one, the round trip and a failed read.
#include "EDocumentsTestSupport.h"
#include "Operations.Views.EReceiptMFHUB.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace EDocumentsTest;

namespace {

using HubViewTest = EDocumentsViewTest;

// Fills the hub form, clicks Send or Read, and checks both the exact bytes the scripted printer
// got and the form afterwards. Sent values land in the fixture's store, from which a later read
// fills the form again, so the round trip tests clear or change fields in between. Document types
// are handled as one number with a bit for each list row.
constexpr int HubOperation = 192;

// Gives the tick of each row in list order, so a position in the result is also the bit number in
// the flags.
QList<bool> Ticks(const QListWidget* list)
{
    QList<bool> ticks;
    for (int row = 0; row < list->count(); ++row)
        ticks << (list->item(row)->checkState() == Qt::Checked);
    return ticks;
}

} // namespace

TEST_F(HubViewTest, StartsWithTheConfiguredAddressOnly)
{
    auto view = Make<TEReceiptMFHUBView>(HubOperation);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->ServerAddress->text().isEmpty());
    EXPECT_EQ(view->DocumentTypes->count(), 6);
    EXPECT_EQ(view->DocumentTypes->item(5)->text(), U("Rozliczenie opakowań"));
    view.reset();

    AppTest::SetSetting(
        QStringLiteral("EDokumenty"), QStringLiteral("AdresHUBMF"), QStringLiteral("https://hub.test/"));
    // The setting is written before this view is made, since the address is expected in a newly
    // created form.
    view = Make<TEReceiptMFHUBView>(HubOperation);
    EXPECT_EQ(view->ServerAddress->text(), QStringLiteral("https://hub.test/"));
    // The view's own last input wins over the setting.
    view->ServerAddress->setText(QStringLiteral("https://mine.test/"));
    view = Reopen(std::move(view), HubOperation);
    EXPECT_EQ(view->ServerAddress->text(), QStringLiteral("https://mine.test/"));
}

TEST_F(HubViewTest, AnEmptyAddressIsNeverSent)
{
    auto view = Make<TEReceiptMFHUBView>(HubOperation);
    // The second case is made of spaces and a tab: blank text counts as empty too.
    for (const char* address : { "", " \t " }) {
        SCOPED_TRACE(address);
        view->ServerAddress->setText(QString::fromUtf8(address));
        QString message;
        {
            // The answerer is prepared before the click because the message box opens during it.
            // Its press accepts the box and stores the text in message for the check below.
            TModalAnswerer answerer;
            answerer.Then(AppTest::Press(QDialog::Accepted, &message));
            view->ButtonSend->click();
        }
        EXPECT_EQ(message, U("Podaj adres serwera HUB'a e-paragonowego MF."));
        EXPECT_TRUE(Sent().isEmpty());
        EXPECT_TRUE(view->ButtonSend->isEnabled());
    }
    // The refusal comes as a message box and adds nothing to the error list.
    EXPECT_TRUE(Errors.isEmpty()) << ErrorText().toStdString();
}

TEST_F(HubViewTest, SentAndReadBack)
{
    auto view = Make<TEReceiptMFHUBView>(HubOperation);
    view->ServerAddress->setText(QStringLiteral(" https://hub.test/api "));
    view->EReceiptMaxSize->setText(QStringLiteral(" 2000 "));
    view->ButtonSend->click();
    view->SendEReceiptMaxSize->setChecked(true);
    view->SendDocumentTypes->setChecked(true);
    // 5 is 1 + 4, bits 0 and 2, so rows 0 and 2 are ticked.
    view->SetDocumentTypesFlags(5);
    EXPECT_EQ(Ticks(view->DocumentTypes), (QList<bool> { true, false, true, false, false, false }));
    EXPECT_EQ(view->GetDocumentTypesFlags(), 5);
    view->ButtonSend->click();
    EXPECT_TRUE(Errors.isEmpty()) << ErrorText().toStdString();
    // With both boxes clear the command starts with "0;0" and ends after the address; with both
    // set, "1;1" adds size 2000 and flags 5. The address keeps its outer spaces, while the size is
    // trimmed.
    EXPECT_EQ(
        Sent(), (QList<QByteArray> { "0;0@EMF https://hub.test/api \r", "1;1@EMF https://hub.test/api \r2000/5/" }));

    // Ticks are not kept; the check boxes are, and a read leaves them.
    view = Reopen(std::move(view), HubOperation);
    EXPECT_EQ(view->GetDocumentTypesFlags(), 0);
    EXPECT_TRUE(view->SendDocumentTypes->isChecked());
    // Cleared so that the address found after the read must have come from the printer.
    view->ServerAddress->clear();
    view->SendEReceiptMaxSize->setChecked(false);
    view->ButtonRead->click();
    EXPECT_TRUE(Errors.isEmpty()) << ErrorText().toStdString();
    EXPECT_EQ(view->ServerAddress->text(), QStringLiteral(" https://hub.test/api "));
    EXPECT_EQ(view->EReceiptMaxSize->text(), QStringLiteral("2000"));
    EXPECT_EQ(Ticks(view->DocumentTypes), (QList<bool> { true, false, true, false, false, false }));
    EXPECT_FALSE(view->SendEReceiptMaxSize->isChecked());
    EXPECT_TRUE(view->SendDocumentTypes->isChecked());

    // Flags 63 tick every type.
    Model.Answer("?EMF", "?EMFh\r1/63/", true);
    view->ButtonRead->click();
    // 63 is 1 + 2 + 4 + 8 + 16 + 32, one bit for each of the six rows.
    EXPECT_EQ(view->GetDocumentTypesFlags(), 63);
}

TEST_F(HubViewTest, TextsInTheSessionsCodePages)
{
    UseCodePages(QStringLiteral("Windows-1250"), QStringLiteral("Windows-1250"));
    auto view = Make<TEReceiptMFHUBView>(HubOperation);
    view->ServerAddress->setText(U("https://łódź.test/"));
    view->ButtonSend->click();
    // In Windows-1250 the bytes B3, F3 and 9F are ł, ó and ź. The literal is split before "d"
    // because a hex escape takes every hex digit that follows, so F3 and d would otherwise be read
    // as one escape.
    EXPECT_EQ(Store.Hub().Address,
        QByteArray("https://\xB3\xF3"
                   "d\x9F.test/"));
    view->ServerAddress->clear();
    view->ButtonRead->click();
    EXPECT_TRUE(Errors.isEmpty()) << ErrorText().toStdString();
    EXPECT_EQ(view->ServerAddress->text(), U("https://łódź.test/"));
}

TEST_F(HubViewTest, AFailedReadLeavesTheForm)
{
    auto view = Make<TEReceiptMFHUBView>(HubOperation);
    view->ServerAddress->setText(QStringLiteral("https://keep.test/"));
    view->EReceiptMaxSize->setText(QStringLiteral("10"));
    view->SetDocumentTypesFlags(2);
    // This answer lacks the question mark of the expected marker. Its address and flags 63 would
    // show in the form if fields were filled before the marker is checked.
    Model.Answer("?EMF", "EMFother\r1/63/", true);
    view->ButtonRead->click();
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_EQ(Errors[0], U("Brak znacznika ?EMF w odpowiedzi"));
    EXPECT_EQ(view->ServerAddress->text(), QStringLiteral("https://keep.test/"));
    EXPECT_EQ(view->EReceiptMaxSize->text(), QStringLiteral("10"));
    EXPECT_EQ(view->GetDocumentTypesFlags(), 2);
}
