// The walk's rules find what they are there to find: in a view made for the
// test, a text cut off or touching its edges, two controls on top of each
// other, a list cut short above empty room, digits touching their box, a
// grid showing part of a row or too few, columns without captions or sized
// for another width, texts drawn over each other, a window out of its
// area's reach or over another's title bar, a text left in the other
// language and a button Enter in a field would press are named, and the
// same view laid out properly passes.
#include "ButtonRules.h"
#include "DateTimeSelector.h"
#include "LanguageRules.h"
#include "LayoutRules.h"
#include "Operations.Views.h"
#include "Translation.h"
#include "UI.CaptionButton.h"
#include "UI.Language.h"
#include "UI.Modal.h"
#include "UI.StringGrid.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>

#include <functional>
#include <vector>

namespace {

// A view with a label, a button, a check box, a radio button, a group with
// a title, a grid with a caption row and a caption column, a drop-down list,
// an editable combo box, a list with a label under it, a date selector, a
// spin box and a table of whole rows, each placed roomily apart.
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
        , Selector(new TDateTimeSelector(this))
        , Spin(new QSpinBox(this))
        , Table(new QTableWidget(3, 2, this))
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
        Selector->setObjectName(QStringLiteral("Selector"));
        Spin->setObjectName(QStringLiteral("Spin"));
        Table->setObjectName(QStringLiteral("Table"));
        Spin->setRange(0, 99999);
        Table->setHorizontalHeaderLabels({ QStringLiteral("Nazwa"), QStringLiteral("Kwota") });
        Table->verticalHeader()->hide();
        Table->verticalHeader()->setDefaultSectionSize(TableRow);
        Table->horizontalHeader()->setFixedHeight(TableRow);
        Table->setFrameShape(QFrame::NoFrame);
        Table->setSelectionMode(QAbstractItemView::SingleSelection);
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
        // The caption clear of the edges by the style's whole margin.
        Button->resize(UI::CaptionButton::RoomyWidth(*Button), Button->height());
        Group->setGeometry(QRect(QPoint(8, top), QSize(Group->minimumSizeHint().width() + 40, 60)));
        top += 68;
        Grid->setGeometry(8, top, 600, 200);
        // The columns fill the grid (its viewport gets its size when shown).
        Grid->setColumnWidth(0, 200);
        Grid->setColumnWidth(1, Grid->width() - 2 * Grid->frameWidth() - 200);
        Combo->setGeometry(QRect(QPoint(8, 480), Combo->sizeHint()));
        Editable->setGeometry(8, 520, 400, Editable->sizeHint().height());
        const int listHeight = 2 * List->frameWidth() + List->count() * List->sizeHintForRow(0);
        List->setGeometry(620, 8, 170, listHeight);
        Below->setGeometry(620, 8 + listHeight + 8, 170, Below->sizeHint().height());
        Selector->move(8, 560);
        Spin->setGeometry(QRect(QPoint(620, 280), Spin->sizeHint()));
        // Whole rows, all shown.
        // (Its columns leave room for a scroll bar.)
        Table->setGeometry(620, 320, 170, 4 * TableRow);
        Table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        Table->setColumnWidth(0, 80);
        Table->setColumnWidth(1, 170 - 80 - Table->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    }

    static constexpr int TableRow = 24;

    // Rows enough that the table scrolls, and its height cut to show the
    // given number of them and a part of the next.
    void OverfillTable(int wholeRows, int part)
    {
        Table->setRowCount(30);
        Table->resize(Table->width(), (1 + wholeRows) * TableRow + part);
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
    TDateTimeSelector* Selector;
    QSpinBox* Spin;
    QTableWidget* Table;
};

// The view shown with the fault made in it, laid out.
void ShowSpoiled(TRulesView& view, const std::function<void(TRulesView&)>& spoil)
{
    view.show();
    spoil(view);
    QApplication::processEvents();
}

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
        { "a grid's caption wider than its column",
            [](TRulesView& v) {
                v.Grid->setColumnWidth(0, v.Grid->width() - 2 * v.Grid->frameWidth() - 30);
                v.Grid->setColumnWidth(1, 30);
            },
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
        { "a button at Qt's own size for a caption longer than the style's least button",
            [](TRulesView& v) {
                v.Button->setText(QStringLiteral("Odczytaj wersję"));
                v.Button->resize(v.Button->sizeHint());
            },
            { "QPushButton Button \"Odczytaj wersję\": text cut off" }, false },
        { "a date selector whose year touches its box",
            [](TRulesView& v) {
                v.Selector->setMinimumWidth(0);
                v.Selector->resize(113, v.Selector->height());
            },
            { "TDateTimeSelector Selector: the digits of field Year touch or cross its box" }, false },
        { "a date selector stretched far beyond its fields",
            [](TRulesView& v) { v.Selector->resize(3 * v.Selector->sizeHint().width(), v.Selector->height()); },
            { "TDateTimeSelector Selector: stretched to" }, false },
        { "a spin box narrower than its greatest value",
            [](TRulesView& v) { v.Spin->resize(v.Spin->sizeHint().width() / 2, v.Spin->height()); },
            { "QSpinBox Spin: value \"99999\" cut off" }, false },
        { "a table showing part of a row at its bottom", [](TRulesView& v) { v.OverfillTable(5, 9); },
            { "QTableWidget Table: shows 9 px of row 5's" }, false },
        { "a table showing two whole rows of many", [](TRulesView& v) { v.OverfillTable(2, 0); },
            { "QTableWidget Table: shows 2 whole rows of its 30" }, false },
        { "a grid column without a caption",
            [](TRulesView& v) {
                v.Grid->SetColCount(3);
                v.Grid->setColumnWidth(1, 200);
                v.Grid->setColumnWidth(2, v.Grid->viewport()->width() - 400);
            },
            { "TStringGrid Grid: column 2 has no caption" }, false },
        { "grid columns sized for a narrower grid", [](TRulesView& v) { v.Grid->setColumnWidth(1, 100); },
            { "TStringGrid Grid: its columns leave" }, false },
        { "a disabled grid showing an empty row selected",
            [](TRulesView& v) {
                v.Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
                v.Grid->selectRow(3);
                v.Grid->setEnabled(false);
            },
            { "TStringGrid Grid: empty row 3 shown selected while the grid is disabled" }, false },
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
        // A caption spanning columns, or a check box, captions each of them.
        view.Grid->SetColCount(4);
        view.Grid->setSpan(0, 1, 1, 2);
        view.Grid->item(0, 3)->setData(Qt::CheckStateRole, Qt::Checked);
        for (int col = 1; col < 4; ++col)
            view.Grid->setColumnWidth(col, (view.Grid->viewport()->width() - 200) / 3);
        QApplication::processEvents();
        EXPECT_EQ(AppTest::LayoutRules::ClippedTexts(view), QStringList());
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Fault);
        TRulesView view;
        ShowSpoiled(view, c.Spoil);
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
// In a dialog, a button that has had the focus and becomes the default, or
// a default the form does not name, is what Enter in a field presses; the
// form's own default is not named.
TEST(WalkRules, FindAButtonEnterInAFieldWouldPress)
{
    TModalForm form;
    auto* view = new QWidget(&form);
    auto* field = new QLineEdit(view);
    auto* send = new QPushButton(QStringLiteral("Wyślij"), view);
    auto* clear = new QPushButton(QStringLiteral("Wyczyść"), view);
    field->setGeometry(8, 8, 200, 24);
    send->setGeometry(8, 40, 100, 30);
    clear->setGeometry(116, 40, 100, 30);
    view->resize(240, 80);
    form.resize(240, 80);
    form.show();
    EXPECT_EQ(AppTest::ButtonRules::PressedByEnter(*view), QStringList());

    // As Qt makes every button of a dialog: the focus makes it the default.
    clear->setAutoDefault(true);
    QStringList pressed = AppTest::ButtonRules::PressedByEnter(*view);
    ASSERT_EQ(pressed.size(), 1) << pressed.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(pressed.front().startsWith(QStringLiteral("QPushButton \"Wyczyść\": pressed by Enter")))
        << pressed.front().toStdString();
    clear->setAutoDefault(false);
    clear->setDefault(false);

    send->setDefault(true);
    pressed = AppTest::ButtonRules::PressedByEnter(*view);
    ASSERT_EQ(pressed.size(), 1) << pressed.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(pressed.front().startsWith(QStringLiteral("QPushButton \"Wyślij\""))) << pressed.front().toStdString();
    EXPECT_EQ(AppTest::ButtonRules::PressedByEnter(*view, { send }), QStringList());
}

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
        // A window title naming a bound file, its prefix not switched.
        { "Paragon - paragon1.par", Translation::LanguageEnglish, false, true },
        { "Receipt - paragon1.par", Translation::LanguageEnglish, false, false },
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
        // The same as a window's title.
        if (!c.Kept) {
            QWidget titled;
            titled.setWindowTitle(QString::fromUtf8(c.Text));
            EXPECT_EQ(AppTest::LanguageRules::TextsLeftBehind(titled, c.Language).size(), c.LeftBehind ? 1 : 0);
        }
    }
}

// What a line edit shows is the program's words when it is a prompt the
// program wrote: named when it stays in the other language; a value, a
// typed text and a hidden password are not.
TEST(WalkRules, FindAnEditsPromptLeftInTheOtherLanguage)
{
    const struct
    {
        const char* Text;
        QLineEdit::EchoMode Echo;
        bool LeftBehind;
    } cases[] = {
        { "Wpisz swój numer", QLineEdit::Normal, true },
        { "Enter your number", QLineEdit::Normal, false },
        { "603958174620571", QLineEdit::Normal, false },
        { "Wpisz swój numer", QLineEdit::Password, false },
    };
    Translation::LoadDictionary();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        QWidget window;
        auto* edit = new QLineEdit(QString::fromUtf8(c.Text), &window);
        edit->setObjectName(QStringLiteral("Phone"));
        edit->setEchoMode(c.Echo);
        const QStringList behind = AppTest::LanguageRules::TextsLeftBehind(window, Translation::LanguageEnglish);
        EXPECT_EQ(behind.size(), c.LeftBehind ? 1 : 0) << behind.join(QLatin1Char('\n')).toStdString();
        if (c.LeftBehind && !behind.isEmpty())
            EXPECT_TRUE(behind.front().startsWith(QStringLiteral("QLineEdit Phone: text")))
                << behind.front().toStdString();
    }
}

// Texts drawn over each other are named by their rectangles, not the
// controls': a label whose empty part reaches over a button is none, a
// caption over a label's text is one, and so is a label drawn over its
// group's title or over a text beside it, which no two sibling controls
// show.
TEST(WalkRules, FindTextsDrawnOverEachOther)
{
    const struct
    {
        const char* Fault;
        std::function<void(TRulesView&)> Spoil;
        // What the rule's line names; none where it names nothing.
        std::vector<const char*> Named;
    } cases[] = {
        { "a label whose empty part reaches over a button",
            [](TRulesView& v) {
                v.Label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
                v.Label->resize(v.Label->width() + 100, v.Button->y() + v.Button->height() - v.Label->y());
            },
            {} },
        { "a check box's caption over a label's text",
            [](TRulesView& v) { v.Check->move(v.Label->pos() + QPoint(40, 0)); },
            { "QLabel Label \"Liczba kopii dodatkowych\"", "QCheckBox Check \"Drukuj informacje\"" } },
        { "a label over its group's title",
            [](TRulesView& v) {
                auto* inside = new QLabel(QStringLiteral("Numer unikatowy"), v.Group);
                inside->setObjectName(QStringLiteral("Inside"));
                inside->move(4, 0);
                inside->show();
            },
            { "QGroupBox Group \"Opcje fiskalizacji\"", "QLabel Inside \"Numer unikatowy\"" } },
        { "a right-aligned size line in another panel over a label's text",
            [](TRulesView& v) {
                auto* panel = new QWidget(&v);
                // Free room between the grid and the drop-down list.
                panel->setGeometry(8, v.Grid->geometry().bottom() + 8, 400, 40);
                auto* size = new QLabel(QStringLiteral("Rozmiar: 811 B (najwyżej 2047), pakietów: 8"), panel);
                size->setObjectName(QStringLiteral("SizeInfo"));
                size->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                size->setGeometry(0, 0, 400, 40);
                panel->show();
                v.Label->setParent(panel);
                v.Label->move(0, 10);
                v.Label->show();
            },
            { "QLabel Label \"Liczba kopii dodatkowych\"", "QLabel SizeInfo" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Fault);
        TRulesView view;
        ShowSpoiled(view, c.Spoil);
        const QStringList overlapping = AppTest::LayoutRules::OverlappingTexts(view);
        ASSERT_EQ(overlapping.size(), c.Named.empty() ? 0 : 1) << overlapping.join(QLatin1Char('\n')).toStdString();
        for (const char* named : c.Named)
            EXPECT_TRUE(overlapping.front().contains(QString::fromUtf8(named))) << overlapping.front().toStdString();
    }
}

// A document window beyond the bottom of its area, as Qt's cascade leaves
// one, is named; windows inside the area are not, nor one that the area's
// scroll bars bring into view.
TEST(WalkRules, FindAWindowOutOfReach)
{
    QMdiArea area;
    area.resize(500, 400);
    area.show();
    QMdiSubWindow* first = area.addSubWindow(new QWidget);
    QMdiSubWindow* second = area.addSubWindow(new QWidget);
    first->setWindowTitle(QStringLiteral("Nowy paragon"));
    second->setWindowTitle(QStringLiteral("Paragon - paragon1.par"));
    first->show();
    second->show();
    first->setGeometry(0, 0, 300, 200);
    second->setGeometry(20, 40, 300, 200);
    QApplication::processEvents();
    EXPECT_EQ(AppTest::LayoutRules::WindowsOutOfReach(area), QStringList());
    second->setGeometry(20, 40, 300, area.viewport()->height());
    const QStringList beyond = AppTest::LayoutRules::WindowsOutOfReach(area);
    ASSERT_EQ(beyond.size(), 1) << beyond.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(beyond.front().startsWith(QStringLiteral("QMdiSubWindow \"Paragon - paragon1.par\" lies beyond")))
        << beyond.front().toStdString();

    area.setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area.setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    second->setGeometry(area.viewport()->width() - 100, area.viewport()->height() - 100, 300, 300);
    QApplication::processEvents();
    EXPECT_EQ(AppTest::LayoutRules::WindowsOutOfReach(area), QStringList());
}

// Windows arranged so that a title bar lies under another window, or two
// windows at one place, are named; windows one title bar apart, or side by
// side, are not.
TEST(WalkRules, FindAHiddenTitleBar)
{
    const struct
    {
        const char* Arrangement;
        // The second and third windows' places, in title bars from the
        // first's; the third then moved that many pixels more.
        QPoint Second;
        QPoint Third;
        int Nudge;
        const char* Fault;
    } cases[] = {
        { "cascaded a title bar apart", { 1, 1 }, { 2, 2 }, 0, nullptr },
        { "side by side", { 11, 0 }, { 22, 0 }, 0, nullptr },
        { "cascaded 8 px apart", { 1, 1 }, { 1, 1 }, 8, "lies over the title bar of QMdiSubWindow \"Nowa faktura\"" },
        { "one over another", { 0, 0 }, { 2, 2 }, 0, "lie at the same place" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Arrangement);
        QMdiArea area;
        area.resize(900, 600);
        area.show();
        QList<QMdiSubWindow*> windows;
        for (const char* title : { "Nowy paragon", "Nowa faktura", "Nowy paragon apteczny" }) {
            windows << area.addSubWindow(new QWidget);
            windows.back()->setWindowTitle(QString::fromUtf8(title));
            windows.back()->show();
        }
        QApplication::processEvents();
        const int bar = AppTest::LayoutRules::TitleBar(windows.front()).height();
        ASSERT_GT(bar, 0);
        const QSize size(10 * bar, 6 * bar);
        windows[0]->setGeometry(QRect(QPoint(0, 0), size));
        windows[1]->setGeometry(QRect(c.Second * bar, size));
        windows[2]->setGeometry(QRect(c.Third * bar + QPoint(c.Nudge, c.Nudge), size));
        QApplication::processEvents();
        const QStringList hidden = AppTest::LayoutRules::HiddenTitleBars(area);
        ASSERT_EQ(hidden.size(), c.Fault ? 1 : 0) << hidden.join(QLatin1Char('\n')).toStdString();
        if (c.Fault)
            EXPECT_TRUE(hidden.front().contains(QString::fromUtf8(c.Fault))) << hidden.front().toStdString();
    }
}

} // namespace
