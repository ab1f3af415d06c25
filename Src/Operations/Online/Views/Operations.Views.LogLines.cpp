/*
 * Common part of the views that read a log in many requests and show it as one text. A derived
 * view hands RunRead a function that appends lines, for which ChunkLines turns an answer into memo
 * lines. RunRead lends that function the session inside a busy run and fills the memo once, at the
 * end.
 */
#include "Operations.Views.LogLines.h"

#include "Operations.Views.Busy.h"
#include "Operations.Views.State.h"
#include "Protocol.Commands.Online.h"
#include "Translation.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>

TLogLinesView::TLogLinesView(QWidget* owner, const QString& title)
    : TDedicatedViewBase(owner, title)
    , DataLabel(AddLabel(QStringLiteral("DataLabel"), QStringLiteral(TRANSLATABLE("Odebrane dane"))))
    , Data(AddMemo(QStringLiteral("Data")))
    , ButtonRead(AddButton(
          QStringLiteral("ButtonRead"), QStringLiteral(TRANSLATABLE("Odbierz")), QStringLiteral("fiscalprinterread")))
{
    Data->setReadOnly(true);
    Data->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Data->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void TLogLinesView::SetActionsEnabled(bool enabled)
{
    ButtonRead->setEnabled(enabled);
}

void TLogLinesView::RunRead(const TRead& read)
{
    QStringList lines;
    bool started = false;
    // Becomes null if the view is destroyed while the read is going on; the memo is then left
    // alone.
    const QPointer<TLogLinesView> self(this);
    // Runs on a normal return and on an exception alike. It is declared after the variables it
    // uses, so they still exist when it fires.
    const auto show = qScopeGuard([&] {
        if (started && self)
            Operations::Views::State::SetMemoLines(self->Data, lines);
    });
    Operations::Views::Busy::RunBusyDisabling(ButtonRead, [&] {
        // A run that never reaches its action leaves the old text in the memo.
        started = true;
        read(Device(), lines);
    });
}

void TLogLinesView::ArrangeControls()
{
    LayOutButtons({ ButtonRead });
    DataLabel->setGeometry(Margin, 24, qMax(0, width() - 2 * Margin), DataLabel->height());
    StretchDownTo(Data, 41, ButtonRead->y());
}

namespace Operations::Views::LogLines {

QStringList ChunkLines(const TLogChunk& chunk)
{
    if (chunk.EndOfData)
        return { Translate(EndLine) };
    // Splitting an empty text would give one empty line instead of none.
    if (chunk.Line.isEmpty())
        return {};
    // A line break inside the text makes memo lines of its own, so that a
    // saved log has CR LF after every line.
    return chunk.Line.split(QLatin1Char('\n'));
}

} // namespace Operations::Views::LogLines
