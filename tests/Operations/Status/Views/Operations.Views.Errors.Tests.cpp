// The error-handling mode against the scripted printer, and the offline
// error list: search, sections, copying, language and its colours.
#include "Configuration.h"
#include "Operations.Views.ErrorHandling.h"
#include "Operations.Views.ErrorList.h"
#include "Protocol.Errors.h"
#include "Screenshot.h"
#include "StatusViewsTestSupport.h"
#include "Translation.h"
#include "Translation.UI.h"
#include "UI.StringGrid.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

#include <algorithm>

using namespace StatusTest;

namespace {

namespace K = Configuration::Komunikacja;

QString StoredMode()
{
    return Configuration::Config().ReadString(K::Section, K::TrybObslugiBledow, QStringLiteral("<none>"));
}

// Starts after the fixed rows, so the heading is left out. A section row and the row saying that
// nothing matched are included.
QStringList Column(const TStringGrid* grid, int column)
{
    QStringList cells;
    for (int row = grid->FixedRows(); row < grid->RowCount(); ++row)
        cells << grid->Cells(column, row);
    return cells;
}

using ErrorsTest = StatusViewTest;

TEST_F(ErrorsTest, AStoredModeOutsideTheListSelectsTheFirst)
{
    // The list has five entries, so 0 to 4 are valid. 4 is the upper edge and is kept; 7, -1 and
    // the text "x" fall back to 0.
    for (const auto& [stored, index] : { std::pair { "7", 0 }, std::pair { "-1", 0 }, std::pair { "3", 3 },
             std::pair { "x", 0 }, std::pair { "4", 4 } }) {
        AppTest::SetSetting(K::Section, K::TrybObslugiBledow, QString::fromLatin1(stored));
        auto view = Make<TErrorHandlingView>(22);
        EXPECT_EQ(view->ErrorHandlingType->currentIndex(), index) << stored;
        EXPECT_EQ(view->ErrorHandlingType->count(), 5);
    }
}

TEST_F(ErrorsTest, TheModeChangesOnlyWithASuccessfulSend)
{
    auto view = Make<TErrorHandlingView>(22);
    view->ErrorHandlingType->setCurrentIndex(3);
    view->ButtonSend->click();
    ASSERT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
    // Index 3 is sent as "3#e", and after success both the session and the stored key carry the
    // new mode. The two have to change together, and not before the printer has accepted.
    EXPECT_EQ(Sent(), QList<QByteArray> { "3#e" });
    EXPECT_EQ(Session.ErrorHandlingMode(), ehmAutoSend);
    EXPECT_EQ(StoredMode(), QStringLiteral("3"));

    // Refused under the new mode's own check: the old mode and key stay.
    Model.Fail("1#e", 17);
    view->ErrorHandlingType->setCurrentIndex(1);
    view->ButtonSend->click();
    EXPECT_EQ(Errors.size(), 1);
    EXPECT_EQ(Session.ErrorHandlingMode(), ehmAutoSend);
    EXPECT_EQ(StoredMode(), QStringLiteral("3"));

    // No connection at all: the same.
    Session.Close();
    view->ErrorHandlingType->setCurrentIndex(4);
    view->ButtonSend->click();
    EXPECT_EQ(Errors.size(), 2);
    EXPECT_EQ(Session.ErrorHandlingMode(), ehmAutoSend);
    EXPECT_EQ(StoredMode(), QStringLiteral("3"));

    // The view keeps no state of its own.
    view->SaveState();
    // The chosen mode lives in the shared section that StoredMode reads, so saving the view must
    // not create a section of its own with a second copy.
    EXPECT_FALSE(Configuration::Config().Ini().SectionExists(view->StateSection()));
}

TEST_F(ErrorsTest, SearchByCodeOrText)
{
    auto view = Make<TErrorListView>(15);
    TStringGrid* grid = view->ErrorList;
    const int all = int(Protocol::Errors::GeneralErrorTexts.size() + Protocol::Errors::PharmacyErrorTexts.size());
    // One heading row, the two tables, and one extra row that separates them.
    EXPECT_EQ(grid->RowCount(), 1 + all + 1);
    EXPECT_EQ(grid->Cells(0, 0), QStringLiteral("Kod"));
    EXPECT_EQ(grid->Cells(1, 0), QStringLiteral("Opis"));
    // The general errors start at row 1, so the separator follows directly after the last of them.
    EXPECT_EQ(view->PharmacySectionRow(), 1 + int(Protocol::Errors::GeneralErrorTexts.size()));
    EXPECT_EQ(grid->Cells(1, view->PharmacySectionRow()), U("Błędy drukarek aptecznych"));
    EXPECT_EQ(view->SelectedErrorRow(), 1);
    EXPECT_FALSE(view->ClearButton->isEnabled());

    // The spaces around the number are ignored, and the number is looked for inside codes and
    // texts alike. That is why both 15 and 1533 remain in the list.
    view->SearchEdit->setText(QStringLiteral(" 15 "));
    EXPECT_TRUE(view->ClearButton->isEnabled());
    for (int row = 1; row < grid->RowCount(); ++row) {
        // The separator is a title and not a match, so it need not contain the search text.
        if (row == view->PharmacySectionRow())
            continue;
        EXPECT_TRUE(grid->Cells(0, row).contains("15") || grid->Cells(1, row).contains("15")) << row;
    }
    EXPECT_TRUE(Column(grid, 0).contains("15"));
    EXPECT_TRUE(Column(grid, 0).contains("1533"));

    view->SearchEdit->setText(QStringLiteral("PAPIER"));
    const QStringList texts = Column(grid, 1);
    ASSERT_FALSE(texts.isEmpty());
    // Capitals in the search make no difference. Unlike the loop above, this one makes no
    // exception for the separator, so it holds just as long as no pharmacy text mentions "papier";
    // such a match would bring the separator into the column.
    for (const QString& text : texts)
        EXPECT_TRUE(text.toLower().contains("papier")) << text.toStdString();

    view->SearchEdit->setText(QStringLiteral("nothing like this"));
    // The heading plus one row with the notice. That row has an empty code and is not an error, so
    // the selection reports -1.
    EXPECT_EQ(grid->RowCount(), 2);
    EXPECT_EQ(grid->Cells(0, 1), QString());
    EXPECT_EQ(grid->Cells(1, 1), U("(brak dopasowań)"));
    EXPECT_EQ(view->SelectedErrorRow(), -1);

    view->ClearButton->click();
    EXPECT_TRUE(view->SearchEdit->text().isEmpty());
    EXPECT_EQ(grid->RowCount(), 1 + all + 1);

    // A search the state keeps.
    view->SearchEdit->setText(QStringLiteral("15"));
    view->SaveState();
    view.reset();
    auto again = Make<TErrorListView>(15);
    EXPECT_EQ(again->SearchEdit->text(), QStringLiteral("15"));
    // The restored search must also filter the list, not merely fill the edit field.
    EXPECT_LT(again->ErrorList->RowCount(), 1 + all);
}

TEST_F(ErrorsTest, PharmacyOnlyMatchesAndCopying)
{
    auto view = Make<TErrorListView>(15);
    TStringGrid* grid = view->ErrorList;
    // A text only a pharmacy row holds.
    const TDeviceErrorText* only = nullptr;
    // Looks for the first pharmacy text that is not contained in any general text and has no digit
    // in it. Searching for it then leaves the general part empty, whichever texts the tables hold.
    // The comparison is in lower case because the search ignores case too.
    for (const TDeviceErrorText& pharmacy : Protocol::Errors::PharmacyErrorTexts) {
        const QString text = QString::fromUtf8(pharmacy.Message).toLower();
        if (std::none_of(Protocol::Errors::GeneralErrorTexts.begin(), Protocol::Errors::GeneralErrorTexts.end(),
                [&](const TDeviceErrorText& general) {
                    return QString::fromUtf8(general.Message).toLower().contains(text);
                })
            && !text.contains(QRegularExpression("\\d"))) {
            only = &pharmacy;
            break;
        }
    }
    ASSERT_NE(only, nullptr);
    view->SearchEdit->setText(QString::fromUtf8(only->Message));
    // At least the heading, the separator and the match. With no general match the separator moves
    // up to row 1, so the first pharmacy error is in row 2.
    ASSERT_GE(grid->RowCount(), 3);
    EXPECT_EQ(view->PharmacySectionRow(), 1);
    EXPECT_EQ(grid->Cells(0, 2), QString::number(only->Code));

    // The section row copies nothing; a data row gives code, ": " and text.
    grid->setCurrentCell(1, 0);
    // The popup handler is called by hand, because it sets the state of the copy item from the
    // current row; moving the cell alone is not relied on to update it.
    view->ErrorPopupPopup();
    EXPECT_FALSE(view->CopyItem->isEnabled());
    grid->setCurrentCell(2, 0);
    view->ErrorPopupPopup();
    ASSERT_TRUE(view->CopyItem->isEnabled());
    view->CopyItem->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QString::number(only->Code) + ": " + QString::fromUtf8(only->Message));

    // Never disabled, whatever the connection.
    view->SetActionsEnabled(false);
    EXPECT_TRUE(view->SearchEdit->isEnabled());
    EXPECT_TRUE(view->ClearButton->isEnabled());
}

TEST_F(ErrorsTest, TheListFollowsTheLanguage)
{
    auto view = Make<TErrorListView>(15);
    view->SearchEdit->setText(QStringLiteral("paper"));
    // The English word matches nothing in the Polish texts, so the later matches can come just
    // from the search being run again after the language change, with the edit field untouched.
    EXPECT_EQ(view->ErrorList->Cells(1, 1), U("(brak dopasowań)"));
    Translation::UI::SetLanguage(Translation::LanguageEnglish);
    EXPECT_EQ(view->ErrorList->Cells(0, 0), QStringLiteral("Code"));
    ASSERT_GT(view->ErrorList->RowCount(), 2);
    for (const QString& text : Column(view->ErrorList, 1))
        EXPECT_TRUE(text.toLower().contains("paper")) << text.toStdString();
    Translation::UI::SetLanguage(Translation::LanguagePolish);
    EXPECT_EQ(view->ErrorList->Cells(0, 0), QStringLiteral("Kod"));
    // The language is shared by the whole process, so it is reset here for the tests that follow.
    Translation::ResetForTesting();
}

// The cells' colours, read back from a picture of the list in a light and a
// dark palette; the pictures go to the build folder for a look by eye.
TEST_F(ErrorsTest, ColoursInALightAndADarkPalette)
{
    const struct
    {
        const char* Name;
        AppTest::TGridLook Look;
    } looks[] = {
        { "ErrorListLight.png", AppTest::LightGridLook },
        { "ErrorListDark.png", AppTest::DarkGridLook },
    };
    for (const auto& [name, look] : looks) {
        SCOPED_TRACE(name);
        auto view = Make<TErrorListView>(15);
        AppTest::ApplyGridLook(*view, look);
        // The view gets the same size as its owner, and both are shown, so that the grid is laid
        // out before its rows are measured and grabbed.
        Owner.resize(443, 400);
        view->resize(443, 400);
        Owner.show();
        view->show();
        // The condition is false by design, so this simply lets events run for the full 50 and
        // gives the widgets time to be laid out and painted.
        AppTest::WaitFor([] { return false; }, 50);
        TStringGrid* grid = view->ErrorList;
        const QImage image = grid->viewport()->grab().toImage();
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
        QDir().mkpath(folder);
        EXPECT_TRUE(view->grab().save(folder + QLatin1Char('/') + QLatin1String(name), "PNG"));

        const qreal ratio = image.devicePixelRatio();
        // Takes a point two units inside the row's top left corner, left of where the text is
        // looked for. Widget coordinates are multiplied by the pixel ratio, because the grabbed
        // image is in device pixels: at a ratio of 2, x = 2 becomes column 4.
        auto pixel = [&](int row) {
            const QPoint at(2, grid->rowViewportPosition(row) + 2);
            return QColor(image.pixel(int(at.x() * ratio), int(at.y() * ratio)));
        };
        EXPECT_EQ(pixel(0), look.Button); // heading
        EXPECT_EQ(pixel(1), look.Highlight); // the selected first row
        EXPECT_EQ(pixel(2), look.Base);
        EXPECT_EQ(pixel(3), UI::StringGrid::OddRowBackground(look.Base));
        // The text of a cell is drawn in its colour.
        bool textFound = false;
        const int top = grid->rowViewportPosition(2);
        // Smoothed letters have many blended edge pixels, so one pixel of exactly the text colour
        // is enough. Row 2 is used since it is neither selected nor tinted, and the search stays
        // inside its code column.
        for (int y = top; y < top + grid->rowHeight(2) && !textFound; ++y)
            for (int x = 4; x < grid->columnWidth(0) && !textFound; ++x)
                textFound = QColor(image.pixel(int(x * ratio), int(y * ratio))) == look.Text;
        EXPECT_TRUE(textFound);
    }
}

} // namespace
