// The walk's rules find what they are there to find: in a view made for the
// test, a text cut off, two controls on top of each other, a list cut short
// above empty room and a text left in the other language are named, and the
// same view laid out properly passes.
#include "LanguageRules.h"
#include "LayoutRules.h"
#include "Operations.Views.h"
#include "Translation.h"
#include "UI.Language.h"
#include "UI.StringGrid.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <functional>
#include <vector>

namespace {

// A view with a label, a button, a check box, a radio button, a group with
// a title, a grid with a caption row and a caption column, a drop-down list,
// an editable combo box and a list with a label under it, each placed
// roomily apart.
class TRulesView : public TOperationView
{
public:
    TRulesView()
        : Label(new QLabel(QStringLiteral("Liczba kopii dodatkowych"), this))
        , Button(new QPushButton(QStringLiteral("Wyczyść linie"), this))
        , Check(new QCheckBox(QStringLiteral("Drukuj informacje"), this))
        , Radio(new QRadioButton(QStringLiteral("Fiskalizacja rzeczywista"), this))
        , Group(new QGroupBox(QStringLiteral("Opcje fiskalizacji"), this))
        , Grid(new TStringGrid(this))
        , Combo(new QComboBox(this))
        , Editable(new QComboBox(this))
        , List(new QListWidget(this))
        , Below(new QLabel(QStringLiteral("Opis"), this))
    {
        setObjectName(QStringLiteral("RulesView"));
        Label->setObjectName(QStringLiteral("Label"));
        Button->setObjectName(QStringLiteral("Button"));
        Check->setObjectName(QStringLiteral("Check"));
        Radio->setObjectName(QStringLiteral("Radio"));
        Group->setObjectName(QStringLiteral("Group"));
        Grid->setObjectName(QStringLiteral("Grid"));
        Combo->setObjectName(QStringLiteral("Combo"));
        Editable->setObjectName(QStringLiteral("Editable"));
        List->setObjectName(QStringLiteral("List"));
        Below->setObjectName(QStringLiteral("Below"));
        Grid->SetColCount(2);
        Grid->SetRowCount(5);
        Grid->SetFixedRows(1);
        Grid->SetFixedCols(1);
        Grid->SetCells(0, 0, QStringLiteral("Wartość limitu"));
        Grid->SetCells(1, 0, QStringLiteral("Refundacja"));
        Grid->SetCells(0, 1, QStringLiteral("Gotówka"));
        Combo->addItems({ QStringLiteral("Tryb klienta"), QStringLiteral("Drukarka łączy się z programem") });
        Combo->setCurrentIndex(1);
        Editable->setEditable(true);
        Editable->addItems({ QStringLiteral("COM1"), QStringLiteral("Drukarka w sieci lokalnej (TCP/IP)") });
        for (int i = 1; i <= 8; ++i)
            List->addItem(QStringLiteral("Dokument %1").arg(i));
        resize(800, 600);
        int top = 8;
        for (QWidget* control : { static_cast<QWidget*>(Label), static_cast<QWidget*>(Button),
                 static_cast<QWidget*>(Check), static_cast<QWidget*>(Radio) }) {
            control->setGeometry(QRect(QPoint(8, top), control->sizeHint()));
            top += control->sizeHint().height() + 8;
        }
        Group->setGeometry(QRect(QPoint(8, top), QSize(Group->minimumSizeHint().width() + 40, 60)));
        top += 68;
        Grid->setGeometry(8, top, 600, 200);
        for (int col = 0; col < 2; ++col)
            Grid->setColumnWidth(col, 200);
        Combo->setGeometry(QRect(QPoint(8, 480), Combo->sizeHint()));
        Editable->setGeometry(8, 520, 400, Editable->sizeHint().height());
        const int listHeight = 2 * List->frameWidth() + List->count() * List->sizeHintForRow(0);
        List->setGeometry(620, 8, 170, listHeight);
        Below->setGeometry(620, 8 + listHeight + 8, 170, Below->sizeHint().height());
    }

    QString ClassName() const override { return QStringLiteral("TRulesView"); }

    QLabel* Label;
    QPushButton* Button;
    QCheckBox* Check;
    QRadioButton* Radio;
    QGroupBox* Group;
    TStringGrid* Grid;
    QComboBox* Combo;
    QComboBox* Editable;
    QListWidget* List;
    QLabel* Below;
};

TEST(WalkRules, FindACutTextAndControlsOnTopOfEachOther)
{
    const struct
    {
        const char* Fault;
        std::function<void(TRulesView&)> Spoil;
        // What the rule's line names (for an overlap, each control).
        std::vector<const char*> Named;
        bool Overlap;
    } cases[] = {
        { "a label narrower than its text",
            [](TRulesView& v) { v.Label->resize(v.Label->width() / 2, v.Label->height()); },
            { "QLabel Label \"Liczba kopii dodatkowych\": text cut off" }, false },
        { "a label whose parent cuts it",
            [](TRulesView& v) {
                v.Label->setParent(v.Group);
                v.Label->move(v.Group->width() - 20, 20);
                v.Label->show();
            },
            { "QLabel Label \"Liczba kopii dodatkowych\": text cut off by its parent" }, false },
        { "a button narrower than its caption",
            [](TRulesView& v) { v.Button->resize(v.Button->width() - 20, v.Button->height()); },
            { "QPushButton Button \"Wyczyść linie\": text cut off" }, false },
        { "a check box narrower than its caption",
            [](TRulesView& v) { v.Check->resize(v.Check->width() - 10, v.Check->height()); },
            { "QCheckBox Check \"Drukuj informacje\": text cut off" }, false },
        { "a radio button lower than its caption",
            [](TRulesView& v) { v.Radio->resize(v.Radio->width(), v.Radio->height() / 3); },
            { "QRadioButton Radio \"Fiskalizacja rzeczywista\": text cut off" }, false },
        { "a group narrower than its title", [](TRulesView& v) { v.Group->resize(30, v.Group->height()); },
            { "QGroupBox Group \"Opcje fiskalizacji\": title cut off" }, false },
        { "a grid's caption wider than its column", [](TRulesView& v) { v.Grid->setColumnWidth(1, 20); },
            { "caption \"Refundacja\" of column 1 cut off" }, false },
        { "a button whose caption touches its edge",
            [](TRulesView& v) {
                const int frame = v.Button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, v.Button);
                v.Button->resize(
                    v.Button->fontMetrics().horizontalAdvance(v.Button->text()) + 2 * frame, v.Button->height());
            },
            { "QPushButton Button \"Wyczyść linie\": text cut off" }, false },
        { "a grid's row caption wider than its column",
            [](TRulesView& v) {
                v.Grid->SetCells(
                    0, 2, QStringLiteral("Płatność kartą kredytową z odroczonym terminem zapłaty w ratach"));
            },
            { "caption \"Płatność kartą kredytową z odroczonym terminem zapłaty w ratach\" of row 2 cut off" }, false },
        { "a grid's last column a little past its width", [](TRulesView& v) { v.Grid->setColumnWidth(1, 420); },
            { "TStringGrid Grid: the last column runs" }, false },
        { "a drop-down list narrower than its shown item",
            [](TRulesView& v) { v.Combo->resize(v.Combo->width() / 2, v.Combo->height()); },
            { "QComboBox Combo \"Drukarka łączy się z programem\": shown text" }, false },
        { "an editable combo box whose list cuts an item",
            [](TRulesView& v) { v.Editable->resize(100, v.Editable->height()); },
            { "list item \"Drukarka w sieci lokalnej (TCP/IP)\" cut off" }, false },
        { "an editable combo box narrower than its chosen item",
            [](TRulesView& v) {
                v.Editable->setCurrentIndex(1);
                v.Editable->view()->setMinimumWidth(400);
                v.Editable->resize(100, v.Editable->height());
            },
            { "shown item \"Drukarka w sieci lokalnej (TCP/IP)\" cut off" }, false },
        { "a list cut short above empty room",
            [](TRulesView& v) { v.List->resize(v.List->width(), v.List->height() / 3); },
            { "QListWidget List: rows cut off while" }, false },
        { "a button over a label", [](TRulesView& v) { v.Button->move(v.Label->pos() + QPoint(10, 2)); },
            { "QLabel Label \"Liczba kopii dodatkowych\"", "QPushButton Button \"Wyczyść linie\"", "overlap" }, true },
        { "two radio buttons in one group",
            [](TRulesView& v) {
                auto* second = new QRadioButton(QStringLiteral("Tryb szkoleniowy"), v.Group);
                second->setObjectName(QStringLiteral("Second"));
                v.Group->resize(400, 60);
                v.Radio->setParent(v.Group);
                v.Radio->move(8, 20);
                second->move(8 + v.Radio->width() / 2, 24);
                v.Radio->show();
                second->show();
            },
            { "QRadioButton Radio \"Fiskalizacja rzeczywista\"", "QRadioButton Second \"Tryb szkoleniowy\"",
                "overlap" },
            true },
    };

    {
        TRulesView view;
        view.show();
        QApplication::processEvents();
        EXPECT_EQ(AppTest::LayoutRules::ClippedTexts(view), QStringList());
        EXPECT_EQ(AppTest::LayoutRules::OverlappingControls(view), QStringList());
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Fault);
        TRulesView view;
        view.show();
        c.Spoil(view);
        QApplication::processEvents();
        const QStringList clipped = AppTest::LayoutRules::ClippedTexts(view);
        const QStringList overlapping = AppTest::LayoutRules::OverlappingControls(view);
        const QStringList& broken = c.Overlap ? overlapping : clipped;
        ASSERT_EQ(broken.size(), 1) << broken.join(QLatin1Char('\n')).toStdString();
        for (const char* named : c.Named)
            EXPECT_TRUE(broken.front().contains(QString::fromUtf8(named))) << broken.front().toStdString();
        EXPECT_TRUE((c.Overlap ? clipped : overlapping).isEmpty())
            << (c.Overlap ? clipped : overlapping).join(QLatin1Char('\n')).toStdString();
    }
}

// A text of the language left, whole, as a template or a prefix filled in,
// is named; a text of the window's language, a number and a value the
// program keeps as written are not.
TEST(WalkRules, FindATextLeftInTheOtherLanguage)
{
    const struct
    {
        const char* Text;
        quint8 Language;
        bool Kept;
        bool LeftBehind;
    } cases[] = {
        { "Ogólne", Translation::LanguageEnglish, false, true },
        { "General", Translation::LanguageEnglish, false, false },
        { "General", Translation::LanguagePolish, true, false },
        { "Serwer dodatkowy 3", Translation::LanguageEnglish, false, true },
        { "Liczba certyfikatów: 1 z 5", Translation::LanguageEnglish, false, true },
        { "Number of certificates: 1 of 5", Translation::LanguageEnglish, false, false },
        { "Size: 5 B (at most 2047), packets: 1", Translation::LanguagePolish, false, true },
        { "Rozmiar: 5 B (najwyżej 2047), pakietów: 1", Translation::LanguagePolish, false, false },
        { "2047", Translation::LanguagePolish, false, false },
    };
    Translation::LoadDictionary();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        QWidget window;
        auto* label = new QLabel(QString::fromUtf8(c.Text), &window);
        label->setObjectName(QStringLiteral("Label"));
        if (c.Kept)
            UI::Language::KeepAsWritten(label);
        const QStringList behind = AppTest::LanguageRules::TextsLeftBehind(window, c.Language);
        EXPECT_EQ(behind.size(), c.LeftBehind ? 1 : 0) << behind.join(QLatin1Char('\n')).toStdString();
        if (c.LeftBehind && !behind.isEmpty()) {
            EXPECT_TRUE(behind.front().startsWith(QStringLiteral("QLabel Label: text")))
                << behind.front().toStdString();
        }
    }
}

} // namespace
