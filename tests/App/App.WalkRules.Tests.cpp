// The walk's rules find what they are there to find: in a view made for the
// test, a text cut off and two controls on top of each other are named, and
// the same view laid out properly passes.
#include "LayoutRules.h"
#include "Operations.Views.h"
#include "UI.StringGrid.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <functional>
#include <vector>

namespace {

// A view with a label, a button, a check box, a radio button, a group with
// a title and a grid with a caption row, each placed roomily apart.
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
    {
        setObjectName(QStringLiteral("RulesView"));
        Label->setObjectName(QStringLiteral("Label"));
        Button->setObjectName(QStringLiteral("Button"));
        Check->setObjectName(QStringLiteral("Check"));
        Radio->setObjectName(QStringLiteral("Radio"));
        Group->setObjectName(QStringLiteral("Group"));
        Grid->setObjectName(QStringLiteral("Grid"));
        Grid->SetColCount(2);
        Grid->SetRowCount(5);
        Grid->SetFixedRows(1);
        Grid->SetCells(0, 0, QStringLiteral("Wartość limitu"));
        Grid->SetCells(1, 0, QStringLiteral("Refundacja"));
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
    }

    QString ClassName() const override { return QStringLiteral("TRulesView"); }

    QLabel* Label;
    QPushButton* Button;
    QCheckBox* Check;
    QRadioButton* Radio;
    QGroupBox* Group;
    TStringGrid* Grid;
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
        { "a grid's caption wider than its column", [](TRulesView& v) { v.Grid->setColumnWidth(0, 20); },
            { "caption \"Wartość limitu\" of column 0 cut off" }, false },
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

} // namespace
