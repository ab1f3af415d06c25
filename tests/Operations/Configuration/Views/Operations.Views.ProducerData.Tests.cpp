/*
 * Works the producer data view through its own widgets and compares the bytes that go out with
 * literal frames. The tests build the view with Make, set ticks, combo boxes and edits, and click
 * ButtonSend; Sent() then gives the frames gathered so far. A refused input is seen as a message
 * text and an empty frame list. The last test passes state from one view to the next through
 * SaveState.
 */
#include "Operations.Views.ProducerData.h"

#include "ConfigurationViewsTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace ConfigurationTest;

namespace {

using ProducerDataViewTest = ConfigurationViewTest;

TEST_F(ProducerDataViewTest, StartsWithSamplesAndNoInventedHost)
{
    auto* view = Make<TProducerDataView>(5);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->ProtocolVersion->currentIndex(), 1);
    EXPECT_EQ(view->UniqueNumber->text(), QStringLiteral("ABC1234567890"));
    EXPECT_EQ(view->FactoryNumber->text(), QStringLiteral("ABC12345678"));
    EXPECT_EQ(view->RepositoryServerAddress->text(), QStringLiteral("https://:5062"));
    EXPECT_FALSE(view->SetRepositoryServerAddress->isChecked());
    EXPECT_FALSE(view->RepositoryServerAddress->isEnabled());
    EXPECT_TRUE(view->ProducerOptions->isEnabled());
    EXPECT_FALSE(view->PharmacyVersion->isEnabled());
}

TEST_F(ProducerDataViewTest, VariantsSendTheirCommands)
{
    auto* view = Make<TProducerDataView>(5);
    view->ProducerOptions->item(0)->setCheckState(Qt::Checked);
    view->ProducerOptions->item(3)->setCheckState(Qt::Checked);
    view->ButtonSend->click();

    Choose(view->ProtocolVersion, 0);
    view->PharmacyVersion->setChecked(true);
    view->SetDeviceType->setChecked(true);
    view->DeviceType->setCurrentIndex(1);
    view->ButtonSend->click();

    // Leaving variant 0 unticks its own boxes and ticks the unique number.
    view->SetUniqueNumber->setChecked(false);
    Choose(view->ProtocolVersion, 2);
    EXPECT_TRUE(view->SetUniqueNumber->isChecked());
    EXPECT_FALSE(view->SetDeviceType->isChecked());
    view->SetRepositoryServerAddress->setChecked(true);
    EXPECT_TRUE(view->RepositoryServerAddress->isEnabled());
    view->RepositoryServerAddress->setText(QStringLiteral("https://127.0.0.1:5062"));
    view->ButtonSend->click();
    // Three clicks make four frames, so the count to wait for is not the number of clicks. The 17
    // of the first frame comes back in the last, though the variant changed twice in between and
    // the option list was not touched again.
    ASSERT_TRUE(WaitForSent(4));
    EXPECT_EQ(Sent(),
        QList<QByteArray>({ "1$$ABC1234567890/17/", "$$ABC1234567890/1/", "2^v1/",
            "2$$ABC1234567890/ABC12345678/17/0/https://127.0.0.1:5062\r" }));
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(ProducerDataViewTest, AnAddressWithoutHostIsRefused)
{
    auto* view = Make<TProducerDataView>(5);
    Choose(view->ProtocolVersion, 2);
    view->SetRepositoryServerAddress->setChecked(true);
    QString message;
    {
        TModalAnswerer answerer;
        answerer.Then(AppTest::Press(UI::Modal::mrOk, &message));
        view->ButtonSend->click();
    }
    EXPECT_EQ(message, U("Podaj adres serwera repozytorium."));
    EXPECT_TRUE(Sent().isEmpty());
}

TEST_F(ProducerDataViewTest, OptionTicksAreKept)
{
    {
        auto* view = Make<TProducerDataView>(5);
        view->ProducerOptions->item(2)->setCheckState(Qt::Checked);
        view->SaveState();
        // The first view is gone before the second is built, so the tick can come back only from
        // what SaveState stored.
        delete view;
    }
    auto* view = Make<TProducerDataView>(5);
    EXPECT_EQ(view->ProducerOptions->item(2)->checkState(), Qt::Checked);
    EXPECT_EQ(view->ProducerOptions->item(1)->checkState(), Qt::Unchecked);
}

} // namespace
