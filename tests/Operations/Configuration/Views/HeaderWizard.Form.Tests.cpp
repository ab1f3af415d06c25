/*
 * Tests the wizard that asks for the parts of a printout header and remembers the answers in the
 * settings. ExecuteHeaderWizard shows the form modally, filled from the stored values, and reports
 * whether the user accepted; the tests play the user through TModalAnswerer, whose callback edits
 * the form and returns the dialog result. Answers are stored and handed back on OK alone. The last
 * test uses the form directly, without running it as a dialog.
 */
#include "HeaderWizard.Form.h"

#include "AppTestSupport.h"
#include "Configuration.h"
#include "ModalAnswerer.h"

#include <gtest/gtest.h>
#include <QLineEdit>
#include <QPushButton>

namespace {

class HeaderWizardTest : public ::testing::Test
{
protected:
    // Settings outlive a single test, so they are reset on both sides; answers stored by one test
    // would otherwise fill the form in the next.
    void SetUp() override { AppTest::ResetSettings(); }
    void TearDown() override { AppTest::ResetSettings(); }

    // The default "-" tells a key that was never stored from one stored as an empty text.
    static QString Stored(const char* key)
    {
        return Configuration::Config().ReadString(
            QString::fromLatin1(HeaderWizard::Form::SettingsSection), QString::fromLatin1(key), QStringLiteral("-"));
    }
};

TEST_F(HeaderWizardTest, AnswersAreKeptOnlyOnOk)
{
    // One answer is stored beforehand, to show that the form loads it and that Cancel leaves it
    // alone.
    AppTest::SetSetting(QStringLiteral("KreatorNaglowka"), QStringLiteral("City"), AppTest::U("Łódź"));
    {
        // Cancel after typing: nothing stored, an empty record.
        TModalAnswerer answerer;
        answerer.Then([](QDialog& dialog) {
            // The cast is not checked at run time; it holds because the wizard is the dialog
            // opened while this answerer is active.
            auto& form = static_cast<THeaderWizardForm&>(dialog);
            EXPECT_EQ(form.EditCity->text(), AppTest::U("Łódź"));
            form.EditTaxPayerName->setText(QStringLiteral("TYPED"));
            return int(UI::Modal::mrCancel);
        });
        THeaderWizardData data;
        // Given a value so that the check after Cancel proves the record is cleared and not merely
        // left untouched.
        data.City = QStringLiteral("old");
        EXPECT_FALSE(HeaderWizard::Form::ExecuteHeaderWizard(nullptr, data));
        EXPECT_EQ(data.City, QString());
        EXPECT_EQ(Stored("TaxPayerName"), QStringLiteral("-"));
        EXPECT_EQ(Stored("City"), AppTest::U("Łódź"));
    }
    {
        // The next run shows the old answers; OK stores and returns all seven.
        TModalAnswerer answerer;
        answerer.Then([](QDialog& dialog) {
            auto& form = static_cast<THeaderWizardForm&>(dialog);
            // Empty again, so the text typed before Cancel has not reached this run.
            EXPECT_EQ(form.EditTaxPayerName->text(), QString());
            // The order must match that of the answers and keys below, because each value carries
            // its position: the city is sixth in all three lists and so has to come back and be
            // stored as "v5".
            const QList<QLineEdit*> edits { form.EditTaxPayerName, form.EditStreet, form.EditBuilding, form.EditFlat,
                form.EditPostalCode, form.EditCity, form.EditAdditional };
            for (int i = 0; i < edits.size(); ++i)
                edits[i]->setText(QStringLiteral("v%1").arg(i));
            return int(UI::Modal::mrOk);
        });
        THeaderWizardData data;
        // Fatal on failure, since without OK the answers compared below would mean nothing.
        ASSERT_TRUE(HeaderWizard::Form::ExecuteHeaderWizard(nullptr, data));
        const QStringList answers { data.TaxPayerName, data.Street, data.Building, data.Flat, data.PostalCode,
            data.City, data.Additional };
        const char* keys[] = { "TaxPayerName", "Street", "Building", "Flat", "PostalCode", "City", "Additional" };
        for (int i = 0; i < 7; ++i) {
            EXPECT_EQ(answers[i], QStringLiteral("v%1").arg(i)) << keys[i];
            EXPECT_EQ(Stored(keys[i]), QStringLiteral("v%1").arg(i)) << keys[i];
        }
    }
}

TEST_F(HeaderWizardTest, ClearEmptiesTheEditsOnly)
{
    THeaderWizardForm form;
    form.SetData({ QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"),
        QStringLiteral("E"), QStringLiteral("F"), QStringLiteral("G") });
    form.ButtonClear->click();
    const THeaderWizardData data = form.Data();
    for (const QString& value :
        { data.TaxPayerName, data.Street, data.Building, data.Flat, data.PostalCode, data.City, data.Additional })
        EXPECT_EQ(value, QString());
    // Clear must not close the form: the result is still unset, and nothing has been written to
    // the settings.
    EXPECT_EQ(form.result(), UI::Modal::mrNone);
    EXPECT_EQ(Stored("TaxPayerName"), QStringLiteral("-"));
}

} // namespace
