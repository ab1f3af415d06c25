/*
 * Provides the frame of views that read record by record: title, memo, copy and read buttons, and
 * the layout that follows the view's size. A derived view adds its own inputs, moves the memo
 * below them with PlaceMemo, obtains the printer through Device and delivers its result through
 * ShowRead. ShowRead also decides whether copying is possible, while SetActionsEnabled touches the
 * read button alone.
 */
#include "Operations.Views.RecordRead.h"

#include "App.ExceptionGuard.h"
#include "Common.Format.h"
#include "Device.Session.h"
#include "Operations.Views.State.h"
#include "Translation.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>

#include <algorithm>

namespace {

constexpr int RecordLabelHeight = 15;

QPushButton* Button(QWidget* parent, const char* name, const QString& caption, const char* image)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->resize(TRecordReadView::ButtonWidth, TRecordReadView::ButtonHeight);
    TOperationView::AssignButtonImage(button, QString::fromLatin1(image));
    return button;
}

} // namespace

TRecordReadView::TRecordReadView(QWidget* owner, const QString& title)
    : TOperationView(owner)
    , Title(new QLabel(title, this))
    , DataMemoLabel(new QLabel(QStringLiteral(TRANSLATABLE("Odesłane informacje")), this))
    , DataMemo(new QPlainTextEdit(this))
    , ButtonCopy(Button(this, "ButtonCopy", QStringLiteral(TRANSLATABLE("Kopiuj")), "fiscalprintercopy"))
    , ButtonRead(Button(this, "ButtonRead", QStringLiteral(TRANSLATABLE("Odbierz")), "fiscalprinterread"))
{
    resize(DesignWidth, DesignHeight);
    Title->setObjectName(QStringLiteral("Title"));
    QFont bold = Title->font();
    bold.setBold(true);
    Title->setFont(bold);
    Title->setGeometry(4, 2, DesignWidth - 8, 17);
    DataMemoLabel->setObjectName(QStringLiteral("DataMemoLabel"));
    DataMemo->setObjectName(QStringLiteral("DataMemo"));
    DataMemo->setReadOnly(true);
    DataMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    DataMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ButtonCopy->setEnabled(false);
    connect(ButtonCopy, &QPushButton::clicked, this, App::ExceptionGuard::Slot([this] { ButtonCopyClick(); }));
    // Comes last because PlaceMemo runs ArrangeControls, which uses the title, the memo and both
    // buttons. A derived constructor may call it again with another top.
    PlaceMemo(140);
}

void TRecordReadView::SetActionsEnabled(bool enabled)
{
    ButtonRead->setEnabled(enabled);
}

bool TRecordReadView::Recordable(QString& reason) const
{
    // The answer is always a refusal; the derived class supplies just the wording.
    reason = RecordRefusal();
    return false;
}

void TRecordReadView::ButtonCopyClick()
{
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(Operations::Views::State::MemoText(DataMemo));
}

QLabel* TRecordReadView::AddLabel(const QString& name, const QString& caption, int left, int top)
{
    auto* label = new QLabel(caption, this);
    label->setObjectName(name);
    label->setGeometry(left, top, 200, RecordLabelHeight);
    return label;
}

// The memo starts 2 pixels under its label: top 140 gives 140 + 15 + 2 = 157. ArrangeControls then
// recomputes its height, as the lower edge stays tied to the buttons.
void TRecordReadView::PlaceMemo(int top)
{
    DataMemoLabel->setGeometry(Margin, top, DesignWidth - 2 * Margin, RecordLabelHeight);
    DataMemo->move(Margin, top + RecordLabelHeight + 2);
    ArrangeControls();
}

void TRecordReadView::ShowRead(const QStringList& lines, bool limitReached, int limit)
{
    QStringList shown = lines;
    if (limitReached)
        shown << Common::Format(Translate(QStringLiteral("--- przerwano po %d rekordach (limit) ---")), limit);
    Operations::Views::State::SetMemoLines(DataMemo, shown);
    // Tests the lines read and not the shown ones, so a memo holding nothing but the limit line
    // cannot be copied.
    ButtonCopy->setEnabled(!lines.isEmpty());
}

TDeviceSession& TRecordReadView::Device() const
{
    // Checked here so that a read without a connection ends in a readable error instead of a null
    // dereference.
    if (!Session())
        throw EDeviceSession(Translate(QStringLiteral("Brak połączenia z drukarką.")));
    return *Session();
}

void TRecordReadView::resizeEvent(QResizeEvent* event)
{
    TOperationView::resizeEvent(event);
    ArrangeControls();
}

void TRecordReadView::ArrangeControls()
{
    Title->resize(std::max(0, width() - 8), Title->height());
    // The buttons are placed first because the memo ends 8 pixels above them. At the design size
    // of 443 by 273 the button top is 273 - 40 - 5 = 228, the read button is at x 342 and the copy
    // button at 240; a memo at 157 becomes 228 - 8 - 157 = 63 high. In a view too small for that,
    // the sizes stop at 0.
    const int buttonTop = height() - ButtonRead->height() - 5;
    ButtonRead->move(width() - ButtonRead->width() - 5, buttonTop);
    ButtonCopy->move(ButtonRead->x() - ButtonCopy->width() - 6, buttonTop);
    DataMemoLabel->resize(std::max(0, width() - 2 * Margin), DataMemoLabel->height());
    const int left = DataMemo->x();
    DataMemo->setGeometry(
        left, DataMemo->y(), std::max(0, width() - 2 * left), std::max(0, ButtonRead->y() - 8 - DataMemo->y()));
}
