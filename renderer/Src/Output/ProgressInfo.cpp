/*
 * Shows one borderless waiting window, held in a static slot together with a flag for the wait
 * cursor. Showing creates or reuses the window and widens it for its texts; hiding destroys it.
 * Running work reports through SetPosition, which redraws the line only when its pixel width
 * changes and then lets the host's event queue run. An Esc seen by the application-wide filter
 * only sets a flag; the next change of position turns it into a question and, on "Tak", into an
 * exception.
 */
#include "ProgressInfo.h"

#include "Library.Dialogs.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

#include <cmath>
#include <memory>

namespace ProgressInfo {

namespace {

// The parts as designed, in pixels; they are not rescaled.
constexpr int PanelLeft = 62;
constexpr int PanelTop = 8;
constexpr int LabelHeight = 16;
constexpr int LineTop = 45;
constexpr int LineHeight = 2;
// Room a text keeps beside it in its label.
constexpr int TextSpare = 40;

// CursorSet remembers that a wait cursor was pushed from here. Qt stacks override cursors, so the
// one push must be matched by one restore.
struct TWindowSlot
{
    std::unique_ptr<TProgressInfoForm> Form;
    bool CursorSet = false;
};

TWindowSlot& Slot()
{
    static TWindowSlot slot;
    return slot;
}

QImage DrawPdfIcon()
{
    QImage icon(ImageSize, ImageSize, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    // A sheet with a folded corner and a red band across it.
    QPainterPath sheet;
    sheet.moveTo(9, 3);
    sheet.lineTo(31, 3);
    sheet.lineTo(41, 13);
    sheet.lineTo(41, 45);
    sheet.lineTo(9, 45);
    sheet.closeSubpath();
    painter.setPen(QPen(QColor(110, 110, 110), 1.5));
    painter.setBrush(Qt::white);
    painter.drawPath(sheet);
    painter.setBrush(QColor(225, 225, 225));
    painter.drawPolygon(QPolygonF({ QPointF(31, 3), QPointF(31, 13), QPointF(41, 13) }));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(200, 30, 30));
    painter.drawRect(QRectF(4, 24, 34, 14));
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(11);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(4, 24, 34, 14), Qt::AlignCenter, QStringLiteral("PDF"));
    painter.setPen(QColor(160, 160, 160));
    painter.drawLine(14, 16, 27, 16);
    painter.drawLine(14, 20, 27, 20);
    painter.drawLine(14, 41, 36, 41);
    return icon;
}

// The window the progress window stands over: the host's active or first
// visible main window.
QWidget* HostWindow(const QWidget* self)
{
    if (QWidget* active = QApplication::activeWindow(); active && active != self)
        return active;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget != self && widget->isVisible() && !(widget->windowFlags() & Qt::Tool))
            return widget;
    return nullptr;
}

} // namespace

qint64 RoundHalfEven(double value)
{
    const double floor = std::floor(value);
    const double rest = value - floor;
    if (rest > 0.5)
        return qint64(floor) + 1;
    if (rest < 0.5)
        return qint64(floor);
    // Exactly half: 2.5 has the even floor 2 and stays 2, while 3.5 goes up to 4. It holds below
    // zero too: -2.5 has the floor -3, so the result is -2.
    return std::fmod(floor, 2.0) == 0 ? qint64(floor) : qint64(floor) + 1;
}

QPixmap ImageListPicture(int index)
{
    if (index != PdfImageIndex)
        return {};
    return QPixmap::fromImage(DrawPdfIcon());
}

TProgressInfoForm::TProgressInfoForm()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("ProgressInfoForm"));
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(13);
    font.setBold(true);
    setFont(font);
    // A hidden widget gets its resize event only when it is shown, so this does not reach
    // LayOutParts while the child pointers are still null.
    resize(DesignWidth, DesignHeight);

    FBackground = new QWidget(this);
    FBackground->setAutoFillBackground(true);
    FImage = new QLabel(FBackground);
    FImage->setGeometry(8, 8, ImageSize, ImageSize);
    FPanel = new QWidget(FBackground);
    FMainTextLabel = new QLabel(FPanel);
    FMainTextLabel->setAlignment(Qt::AlignCenter);
    FSubTextLabel = new QLabel(FPanel);
    FSubTextLabel->setAlignment(Qt::AlignCenter);
    QFont regular = font;
    regular.setBold(false);
    FSubTextLabel->setFont(regular);
    FSubTextLabel->hide();
    FProgressBar = new QFrame(FPanel);
    FProgressBar->setAutoFillBackground(true);
    QPalette line = FProgressBar->palette();
    line.setColor(QPalette::Window, line.color(QPalette::Highlight));
    FProgressBar->setPalette(line);
    FProgressBar->setGeometry(0, LineTop, DesignWidth - PanelLeft - 8, LineHeight);
    LayOutParts();
    FormCreate();
}

TProgressInfoForm::~TProgressInfoForm() = default;

void TProgressInfoForm::FormCreate()
{
    FLastFileName.clear();
    FMin = 0;
    FMax = 100;
    FCancelShortCut = QKeyCombination(Qt::Key_Escape);
    // -1 differs from the 0 set below, so SetPosition does not return early and shrinks the line
    // from its design width to nothing. LayOutParts must have run by then, as the line is measured
    // against the panel.
    FPosition = -1;
    // Esc is seen as it arrives; nothing polls the keyboard.
    qApp->installEventFilter(this);
    SetPosition(0);
}

void TProgressInfoForm::LayOutParts()
{
    FBackground->setGeometry(rect());
    FPanel->setGeometry(PanelLeft, PanelTop, width() - PanelLeft - 8, height() - 2 * PanelTop);
    FMainTextLabel->setGeometry(0, FMainTextLabel->y(), FPanel->width(), LabelHeight);
    FSubTextLabel->setGeometry(0, FSubTextLabel->y(), FPanel->width(), LabelHeight);
    ArrangeTexts();
}

void TProgressInfoForm::ArrangeTexts()
{
    const int h = FPanel->height() - FProgressBar->height();
    // isHidden asks about the label itself, so this also works before the window is shown. At the
    // design height h is 46: two texts stand at 7 and 23, a single one at 15.
    if (!FSubTextLabel->isHidden()) {
        FMainTextLabel->move(0, h / 2 - FMainTextLabel->height());
        FSubTextLabel->move(0, h / 2);
    } else {
        FMainTextLabel->move(0, (h - FMainTextLabel->height()) / 2);
    }
}

void TProgressInfoForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayOutParts();
}

void TProgressInfoForm::WidenFor(QLabel* label, const QString& text)
{
    const int needed = QFontMetrics(label->font()).horizontalAdvance(text) + TextSpare;
    if (label->width() < needed) {
        // A 600-pixel text needs 640; in the 529-pixel label of a 599-pixel window that gives 710.
        // LayOutParts is called directly because a hidden window gets no resize event yet.
        resize(width() + needed - label->width(), height());
        LayOutParts();
    }
}

void TProgressInfoForm::SetImageIndex(int index)
{
    FImageIndex = index;
    FImage->setPixmap(ImageListPicture(index));
}

void TProgressInfoForm::SetMainText(const QString& text)
{
    FMainTextLabel->setText(text);
    ArrangeTexts();
}

void TProgressInfoForm::SetSubText(const QString& text)
{
    FSubTextLabel->setText(text);
    FSubTextLabel->setHidden(text.isEmpty());
    ArrangeTexts();
}

void TProgressInfoForm::SetMin(qint64 value)
{
    // A minimum at or above the maximum is lowered: 200 under a maximum of 100 becomes 99. To move
    // the range from 0..100 up to 200..300, SetMax has to come first.
    if (value >= FMax)
        value = FMax - 1;
    FMin = value;
    if (FPosition < FMin)
        FPosition = FMin;
    FProgressBar->resize(LineWidth(), LineHeight);
}

void TProgressInfoForm::SetMax(qint64 value)
{
    if (value <= FMin)
        value = FMin + 1;
    FMax = value;
    if (FPosition > FMax)
        FPosition = FMax;
    FProgressBar->resize(LineWidth(), LineHeight);
}

int TProgressInfoForm::LineWidth() const
{
    // SetMin and SetMax keep FMax above FMin, so this never divides by zero. Halfway through
    // 0..100 in a 529-pixel panel gives 264.5, hence 264. A position below the minimum is bounded
    // to width 0.
    const double part = double(FPosition - FMin) / double(FMax - FMin);
    return int(qBound(qint64(0), RoundHalfEven(FPanel->width() * part), qint64(1) << 20));
}

void TProgressInfoForm::SetPosition(qint64 value)
{
    if (value == FPosition)
        return;
    FPosition = value;
    const int width = LineWidth();
    if (width != FProgressBar->width()) {
        FProgressBar->resize(width, LineHeight);
        FProgressBar->repaint();
        // The host's queue runs here; a pressed Esc arrives through it.
        QCoreApplication::processEvents();
    }
    // Checked even when the line kept its pixel width. The exception leaves from inside the
    // caller's progress call, so the caller must be able to unwind from there.
    if (CancelRequested())
        throw EOperationCancelledByUser(QStringLiteral("Operacja została przerwana przez użytkownika."));
}

void TProgressInfoForm::OnZipProgress(const QString& fileName)
{
    // Only a name equal to the one just before is skipped: a, a, b, a makes three steps.
    if (fileName != FLastFileName) {
        FLastFileName = fileName;
        SetPosition(FPosition + 1);
    }
}

void TProgressInfoForm::On7ZipProgress(qint64 done, qint64 total)
{
    if (total != 0) {
        SetMax(100);
        // 1 of 3 gives 33. Rounding to whole percents lets SetPosition return early for calls that
        // stay within the same one.
        SetPosition(RoundHalfEven(100.0 * double(done) / double(total)));
    }
}

bool TProgressInfoForm::CancelRequested()
{
    if (!FCancelKeyPressed)
        return false;
    // Cleared before the box runs its own event loop, so a SetPosition reached from there does not
    // ask the same question again.
    FCancelKeyPressed = false;
    return Library::Dialogs::Confirmed(QStringLiteral("Czy rzeczywiście przerwać realizowaną operację?"), false);
}

bool TProgressInfoForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers asked = FCancelShortCut.keyboardModifiers();
        // Extra modifiers are let through: plain Esc asks for none, so Shift+Esc counts as well.
        if (key->key() == FCancelShortCut.key() && (key->modifiers() & asked) == asked)
            FCancelKeyPressed = true;
    }
    // The key is only noted, not consumed, so the host still receives it.
    return QWidget::eventFilter(watched, event);
}

void ShowProgressInfo(int imageIndex, const QString& mainText, const QString& subText)
{
    // Windows need the host's widget application; without one the work
    // goes on without the window.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    TWindowSlot& slot = Slot();
    if (!slot.Form)
        slot.Form = std::make_unique<TProgressInfoForm>();
    if (!slot.CursorSet) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        slot.CursorSet = true;
    }
    TProgressInfoForm& form = *slot.Form;
    form.WidenFor(form.MainTextLabel(), mainText);
    form.WidenFor(form.SubTextLabel(), subText);
    form.SetImageIndex(imageIndex);
    form.SetMainText(mainText);
    form.SetSubText(subText);
    QRect area;
    if (const QWidget* host = HostWindow(&form))
        area = host->frameGeometry();
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    if (area.isValid())
        form.move(area.center() - form.rect().center());
    form.show();
    // Painted at once, because the caller's work may not return to the event loop for a while.
    form.repaint();
}

void HideProgressInfo()
{
    TWindowSlot& slot = Slot();
    // Pointers obtained from ProgressInfoForm dangle after this. A second call finds neither a
    // form nor a cursor to give back and does nothing.
    slot.Form.reset();
    if (slot.CursorSet) {
        QApplication::restoreOverrideCursor();
        slot.CursorSet = false;
    }
}

void ShowPdfProgress()
{
    ShowProgressInfo(PdfImageIndex, QStringLiteral("Generowanie dokumentu w formacie PDF..."));
}

TProgressInfoForm* ProgressInfoForm()
{
    return Slot().Form.get();
}

} // namespace ProgressInfo
