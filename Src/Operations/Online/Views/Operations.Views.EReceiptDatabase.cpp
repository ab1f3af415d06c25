/*
 * Asks the printer's e-document database one count query or a run of list queries and shows the
 * answers as text lines in a read-only memo. A click takes the combo indexes first, then queries
 * the device session while the button is disabled; both kinds of read append to one list of lines
 * that the click handler owns. Indexes travel in both directions: the query builder gets those
 * chosen, and those parsed from an answer are looked up in the same combos. Reordering the combo
 * items therefore changes what is asked as well as what is shown.
 */
#include "Operations.Views.EReceiptDatabase.h"

#include "App.ExceptionGuard.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Operations.Views.State.h"
#include "Protocol.Commands.EDocuments.h"
#include "Protocol.Encoding.h"
#include "Translation.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace EDocuments = Protocol::Commands::EDocuments;
using App::ExceptionGuard::Slot;

namespace {

// These go where ReadCount passes CountMode, so 0, 1 and 2 in that place select the count, the
// first item and the following item.
constexpr int FirstItemQuery = 1;
constexpr int NextItemQuery = 2;

QString DatabaseAnswer(TDeviceSession& session, const QByteArray& query)
{
    return Protocol::Encoding::DecodeFromPrinter(session.SendAndReceive(query, true), session.InputCodePage());
}

// The bounds check lets callers hand over an index straight from an answer: with the eight
// protocols 7 adds a line, while -1 or 8 adds none.
void AddItemLine(const QComboBox* list, int index, const QString& label, QStringList& lines)
{
    if (index >= 0 && index < list->count())
        lines << label + list->itemText(index);
}

} // namespace

TEReceiptDatabaseView::TEReceiptDatabaseView(QWidget* owner)
    : TDedicatedViewBase(owner, QStringLiteral(TRANSLATABLE("Odczyt informacji z bazy e-dokumentów")))
    , Mode(AddCombo(QStringLiteral("Mode"),
          { QStringLiteral(TRANSLATABLE("Ilość e-dokumentów")), QStringLiteral(TRANSLATABLE("Lista e-dokumentów")) },
          0))
    , Protocol(AddCombo(QStringLiteral("Protocol"),
          { QStringLiteral(TRANSLATABLE("Protokół ORVANTA")), QStringLiteral(TRANSLATABLE("Protokół MF (HUB)")),
              QStringLiteral(TRANSLATABLE("Dowolny protokół")),
              QStringLiteral(TRANSLATABLE("Protokół ORVANTA dodatkowy 1")),
              QStringLiteral(TRANSLATABLE("Protokół ORVANTA dodatkowy 2")),
              QStringLiteral(TRANSLATABLE("Protokół ORVANTA dodatkowy 3")),
              QStringLiteral(TRANSLATABLE("Protokół ORVANTA dodatkowy 4")),
              QStringLiteral(TRANSLATABLE("Protokół ORVANTA dodatkowy 5")) },
          0))
    , StateLabel(AddLabel(QStringLiteral("StateLabel"), QStringLiteral(TRANSLATABLE("Status e-dokumentu"))))
    , State(AddCombo(QStringLiteral("State"),
          { QStringLiteral(TRANSLATABLE("0 - oczekujący na wysłanie i nie wydrukowany")),
              QStringLiteral(TRANSLATABLE("1 - oczekujący na wysłanie i wydrukowany")),
              QStringLiteral(TRANSLATABLE("2 - odrzucony przez serwer i nie wydrukowany")),
              QStringLiteral(TRANSLATABLE("3 - odrzucony przez serwer i wydrukowany")),
              QStringLiteral(TRANSLATABLE("4 - oczekujący na wysłanie")),
              QStringLiteral(TRANSLATABLE("5 - odrzucony przez serwer")), QStringLiteral(TRANSLATABLE("6 - dowolny")) },
          0))
    , DataLabel(AddLabel(QStringLiteral("DataLabel"), QStringLiteral(TRANSLATABLE("Odczytane dane"))))
    , Data(AddMemo(QStringLiteral("Data")))
    , ButtonRead(AddButton(
          QStringLiteral("ButtonRead"), QStringLiteral(TRANSLATABLE("Odbierz")), QStringLiteral("fiscalprinterread")))
{
    Data->setReadOnly(true);
    Data->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Data->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    connect(ButtonRead, &QPushButton::clicked, this, Slot([this] { ButtonReadClick(); }));
    // Comes last because it places the controls made by the initializer list, which do not exist
    // yet while the base constructor runs.
    ArrangeControls();
}

void TEReceiptDatabaseView::SetActionsEnabled(bool enabled)
{
    ButtonRead->setEnabled(enabled);
}

void TEReceiptDatabaseView::ButtonReadClick()
{
    // The choices are read once, before the first query, so a whole list is fetched with one
    // protocol and one state.
    const bool count = Mode->currentIndex() == CountMode;
    const int protocolIndex = Protocol->currentIndex();
    const int stateIndex = State->currentIndex();
    // Declared outside the lambda so that the lines gathered before an exception are still there
    // for the catch block.
    QStringList lines;
    const auto read = [&] {
        TDeviceSession& session = Device();
        if (count)
            ReadCount(session, protocolIndex, stateIndex, lines);
        else
            ReadList(session, protocolIndex, stateIndex, lines);
    };
    try {
        Operations::Views::Busy::RunBusyDisabling(ButtonRead, read);
    } catch (...) {
        // A list that breaks off after two items still shows those two; the rethrow then passes
        // the failure on to the guard around the slot.
        Operations::Views::State::SetMemoLines(Data, lines);
        throw;
    }
    Operations::Views::State::SetMemoLines(Data, lines);
}

void TEReceiptDatabaseView::ReadCount(
    TDeviceSession& session, int protocolIndex, int stateIndex, QStringList& lines) const
{
    // -1 names no combo item, so an index the parser leaves unset adds no line.
    int answeredProtocol = -1;
    int answeredState = -1;
    QString count;
    EDocuments::ParseEDocumentCount(
        DatabaseAnswer(session, EDocuments::BuildEDocumentDatabaseQuery(CountMode, protocolIndex, stateIndex)),
        answeredProtocol, answeredState, count);
    AddIndexLines(answeredProtocol, answeredState, lines);
    lines << Translate(QStringLiteral("Ilość: ")) + count;
}

void TEReceiptDatabaseView::ReadList(
    TDeviceSession& session, int protocolIndex, int stateIndex, QStringList& lines) const
{
    // The next-item query carries no item number, so the place in the list is kept outside this
    // loop and the first-item query has to start it. Three matching documents take four queries,
    // 1, 2, 2 and 2, the last one answered by the end of data.
    for (int item = 0; item < MaxListItems; ++item) {
        const TEDBItem answer = EDocuments::ParseEDocumentListItem(DatabaseAnswer(session,
            EDocuments::BuildEDocumentDatabaseQuery(
                item == 0 ? FirstItemQuery : NextItemQuery, protocolIndex, stateIndex)));
        switch (answer.State) {
        case edbItem:
            AddIndexLines(answer.ProtocolIndex, answer.StateIndex, lines);
            lines << Translate(QStringLiteral("JPK ID: ")) + answer.JPKId;
            lines << QString(60, QLatin1Char('-'));
            // Leaves only the switch, so the loop goes on to the next item; the other two cases
            // return and end the list.
            break;
        case edbEndOfData:
            lines << Translate(QStringLiteral("KONIEC DANYCH"));
            return;
        case edbInvalidParameters:
            lines << Translate(QStringLiteral("Niepoprawne parametry wyszukiwania"));
            return;
        }
    }
}

void TEReceiptDatabaseView::AddIndexLines(int protocolIndex, int stateIndex, QStringList& lines) const
{
    AddItemLine(Protocol, protocolIndex, Translate(QStringLiteral("Protokół: ")), lines);
    AddItemLine(State, stateIndex, Translate(QStringLiteral("Status e-dokumentu: ")), lines);
}

void TEReceiptDatabaseView::ArrangeControls()
{
    // The button goes first, as the memo below is stretched down to its top edge.
    LayOutButtons({ ButtonRead });
    LayOutRow(24, { Mode, Protocol }, {});
    LayOutRow(52, { State }, { StateLabel });
    // In a view narrower than both margins the difference is negative, and qMax turns it into a
    // width of 0.
    DataLabel->setGeometry(Margin, 98, qMax(0, width() - 2 * Margin), DataLabel->height());
    StretchDownTo(Data, 115, ButtonRead->y());
}
