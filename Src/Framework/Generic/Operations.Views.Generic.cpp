/*
 * Builds and lays out the frame that the operation views share, and runs the reads of those with a
 * result memo. The Add helpers create controls and record a design rectangle for each; Arrange
 * recomputes the layout from these records after each placement and resize. A read goes from
 * ReadAndShow through the busy runner to the session, then the answer is decoded, parsed,
 * translated and shown by ShowLines. A failed read empties the memo and then passes its error on.
 */
#include "Operations.Views.Generic.h"

#include "App.ExceptionGuard.h"
#include "Configuration.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Operations.Views.State.h"
#include "Protocol.Encoding.h"
#include "Protocol.Translation.h"
#include "Translation.h"

#include <QClipboard>
#include <QComboBox>
#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>

TGenericView::TGenericView(QWidget* owner)
    : TOperationView(owner)
    , Title(new QLabel(QStringLiteral(TRANSLATABLE("Operacja")), this))
{
    // Set before the first Place, since Arrange measures growth against the present width.
    resize(DesignWidth, DesignHeight);
    Title->setObjectName(QStringLiteral("Title"));
    QFont bold = Title->font();
    bold.setBold(true);
    Title->setFont(bold);
    Place(Title, QRect(4, 2, 435, 17), akStretch);
}

QString TGenericView::StateSection() const
{
    // The id must be set before state is loaded or saved: until Configure runs, the section ends
    // in ".0".
    return TOperationView::StateSection() + QLatin1Char('.') + QString::number(FOperationId);
}

QLabel* TGenericView::AddLabel(const QString& name, const QString& caption, int left, int top)
{
    auto* label = new QLabel(caption, this);
    label->setObjectName(name);
    Place(label, QRect(left, top, 435, 15), akStretch);
    return label;
}

QLineEdit* TGenericView::AddEdit(const QString& name, const QRect& design)
{
    auto* edit = new QLineEdit(this);
    edit->setObjectName(name);
    Place(edit, design, akStretch);
    return edit;
}

QComboBox* TGenericView::AddCombo(const QString& name, const QRect& design)
{
    auto* combo = new QComboBox(this);
    combo->setObjectName(name);
    Place(combo, design, akStretch);
    return combo;
}

void TGenericView::Place(QWidget* control, const QRect& design, TAnchor anchor)
{
    control->setGeometry(design);
    // Placing a control again updates its record; a second record would have Arrange move it
    // twice, the later one winning.
    for (TPlacement& placement : FPlacements)
        if (placement.Control == control) {
            placement.Design = design;
            placement.Anchor = anchor;
            Arrange();
            return;
        }
    FPlacements.append({ control, design, anchor });
    Arrange();
}

QPushButton* TGenericView::AddButton(const QString& name, const QString& caption, const QString& imageName, int left)
{
    auto* button = new QPushButton(caption, this);
    button->setObjectName(name);
    button->setProperty("AnchorBottom", true);
    AssignButtonImage(button, imageName);
    Place(button, QRect(left, ButtonTop, 96, 40), akBottomRight);
    return button;
}

void TGenericView::SetMemoButton(QPlainTextEdit* memo, QPushButton* button)
{
    // Give the memo its left and top before this call, as Arrange takes them from its geometry.
    // The view keeps bare pointers here; ownership stays with the parent widget.
    FMemo = memo;
    FMemoButton = button;
    Arrange();
}

void TGenericView::FillCombo(QComboBox* combo, const QStringList& items)
{
    // Clearing and filling can change the current index, so slots connected to it may run before
    // the fill is done. An empty item list leaves the index at -1.
    combo->clear();
    combo->addItems(items);
    Operations::Views::FitDropDownCount(combo);
    if (combo->count() > 0)
        combo->setCurrentIndex(0);
}

TDeviceSession& TGenericView::Device() const
{
    if (!Session())
        throw EDeviceSession(Translate(QStringLiteral("Brak połączenia z drukarką.")));
    return *Session();
}

void TGenericView::resizeEvent(QResizeEvent* event)
{
    TOperationView::resizeEvent(event);
    Arrange();
}

void TGenericView::Arrange()
{
    // At width 543 growX is 100, and an edit designed 435 wide becomes 535 wide. Starting from the
    // design width each time keeps repeated resizes from adding up.
    const int growX = width() - DesignWidth;
    const int bottomMargin = DesignHeight - ButtonTop - 40;
    for (const TPlacement& p : FPlacements) {
        QWidget* c = p.Control;
        switch (p.Anchor) {
        case akStretch:
            // The present y and height are kept, so a label shifted by MoveResultUp stays where it
            // was put.
            c->setGeometry(p.Design.x(), c->y(), qMax(0, p.Design.width() + growX), c->height());
            break;
        case akBottomRight: {
            // Keeps the size it has (a fitted button may be taller).
            const int rightMargin = DesignWidth - p.Design.right() - 1;
            // QRect::right is left + width - 1, hence the extra 1 above: a button at 342 has a
            // right margin of 443 - 437 - 1 = 5, and the bottom margin is 273 - 228 - 40 = 5 too.
            c->move(width() - rightMargin - c->width(), height() - bottomMargin - c->height());
            break;
        }
        case akFill:
            break;
        }
    }
    // Done after the loop because the button's new y sets the memo's bottom; qMax keeps a small
    // frame from giving a negative size.
    if (FMemo && FMemoButton) {
        const int left = FMemo->x();
        const int top = FMemo->y();
        FMemo->setGeometry(left, top, qMax(0, width() - 2 * left), qMax(0, FMemoButton->y() - 8 - top));
    }
}

TGenericReadView::TGenericReadView(QWidget* owner, int resultTop, int copyLeft)
    : TGenericView(owner)
    , ResultLabel(
          AddLabel(QStringLiteral("ResultLabel"), QStringLiteral(TRANSLATABLE("Odesłane informacje")), 4, resultTop))
    , ResultMemo(new QPlainTextEdit(this))
    , ButtonCopy(AddButton(QStringLiteral("ButtonCopy"), QStringLiteral(TRANSLATABLE("Kopiuj")),
          QStringLiteral("fiscalprintercopy"), copyLeft))
    , ButtonRead(AddButton(QStringLiteral("ButtonRead"), QStringLiteral(TRANSLATABLE("Odbierz")),
          QStringLiteral("fiscalprinterread"), ButtonLeft1))
{
    ResultMemo->setObjectName(QStringLiteral("ResultMemo"));
    ResultMemo->setReadOnly(true);
    ResultMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ResultMemo->setGeometry(4, resultTop + 18, 435, ButtonTop - 6 - resultTop - 18);
    SetMemoButton(ResultMemo, ButtonRead);
    ButtonCopy->setEnabled(false);
    connect(ButtonCopy, &QPushButton::clicked, this, App::ExceptionGuard::Slot([this] { ButtonCopyClick(); }));
}

void TGenericReadView::SetActionsEnabled(bool enabled)
{
    ButtonRead->setEnabled(enabled);
}

void TGenericReadView::ButtonCopyClick()
{
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(ResultMemo->toPlainText());
}

void TGenericReadView::ShowLines(const QStringList& lines)
{
    Operations::Views::State::SetMemoLines(ResultMemo, lines);
    ButtonCopy->setEnabled(!lines.isEmpty());
}

void TGenericReadView::ReadAndShow(const std::function<QByteArray(const TDeviceSession&)>& request, bool requestHasCRC,
    bool responseHasCRC, const TReadParser& parse)
{
    QStringList lines;
    // Stays false when the runner refuses, so the memo keeps the earlier answer.
    bool ran = false;
    RunReadClearingOnFailure([&] {
        ran = true;
        TDeviceSession& session = Device();
        const QByteArray answer = session.SendAndReceive(request(session), requestHasCRC, responseHasCRC);
        // Without a parser the lines stay empty, and a successful read clears the memo.
        if (parse)
            lines = parse(Protocol::Encoding::DecodeFromPrinter(answer, session.InputCodePage()));
    });
    if (ran)
        ShowLines(Protocol::Translation::TranslateLines(lines));
}

bool TGenericReadView::RunReadClearingOnFailure(const std::function<void()>& read)
{
    try {
        return Operations::Views::Busy::RunBusyDisabling(ButtonRead, read);
    } catch (...) {
        // The answer of an earlier read must not pass for this one's.
        ShowLines({});
        throw;
    }
}

QByteArray TGenericReadView::WithIgnoredParameter(const QByteArray& request, bool prefix) const
{
    // Returns before Device is called, so a request without the prefix can be built with no
    // session.
    if (!prefix)
        return request;
    const TDeviceSession& session = Device();
    return Protocol::Encoding::EncodeForPrinter(session.IgnoredParameter(), session.OutputCodePage()) + request;
}

void TGenericReadView::MoveResultUp(int distance)
{
    ResultLabel->move(ResultLabel->x(), ResultLabel->y() - distance);
    ResultMemo->move(ResultMemo->x(), ResultMemo->y() - distance);
    // The button fixes the memo's bottom, so the height gained equals the distance: at the design
    // size a top going from 94 to 74 turns a height of 126 into 146.
    Arrange();
}
