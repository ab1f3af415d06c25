/*
 * Edits a control sequence as text and converts it to bytes when it is saved, sent or given new
 * check digits. Raw::SequenceBytes makes the bytes from the memo's text, and EncodeSequence turns
 * bytes from a file, the session or the check calculation back into text. The memo is the one
 * working copy: the insert buttons add to it through InsertText, while loading, pasting and the
 * check button replace it whole. The clipboard carries the notation, not the bytes. Activate puts
 * the session's last sent sequence over the text when there is one.
 */
#include "Operations.Views.SentSequence.h"

#include "App.ExceptionGuard.h"
#include "Common.Dialogs.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Operations.Views.MemoLines.h"
#include "Protocol.CharSets.h"
#include "Protocol.Commands.RawSequences.h"
#include "Protocol.SequenceCodec.h"
#include "Translation.h"
#include "UI.CaptionButton.h"
#include "UI.FileDialogs.h"
#include "UI.InputFilters.h"
#include "UI.MonospacedFont.h"

#include <QClipboard>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

#include <algorithm>

using App::ExceptionGuard::Slot;

namespace {

namespace Raw = Protocol::Commands::RawSequences;

// The line keys are the prefix followed by a number, so they cannot clash with the count's key
// although it starts the same way.
const QString SequenceCountKey = QStringLiteral("Sekw_Linie");
const QString SequenceLinePrefix = QStringLiteral("Sekw_");
constexpr const char* SequenceFilter
    = TRANSLATABLE("Pliki sekwencji sterujących (*.seq)|*.seq|Wszystkie pliki (*.*)|*.*");

constexpr int SentSequenceToolSize = 40;
// A lower bound for the insert buttons: ArrangeControls widens them when a caption needs more
// room.
constexpr int InsertButtonWidth = 52;
constexpr int InsertRowHeight = 25;
constexpr int CharCodeWidth = 34;

// Ties the code a button passes on to the notation inserted for it. The table's order must match
// the buttons and hints listed in the constructor.
struct TSpecialChar
{
    int Tag;
    const char* Name;
};

// The insert buttons' tags are the characters' codes.
constexpr TSpecialChar SpecialChars[] = {
    { 27, "<ESC>" },
    { 13, "<CR>" },
    { 5, "<ENQ>" },
    { 16, "<DLE>" },
    { 7, "<BEL>" },
    { 24, "<CAN>" },
};

// The button is a child of the group, which owns it, and its coordinates count from the group's
// corner, not the view's.
QPushButton* NewGroupButton(QGroupBox* group, const QString& name, const QString& caption)
{
    auto* button = new QPushButton(caption, group);
    button->setObjectName(name);
    button->resize(InsertButtonWidth, InsertRowHeight);
    return button;
}

// The designed width, or what the caption needs in the font the button
// shows it in, clear of the button's edges.
int InsertButtonWidthFor(const QPushButton* button)
{
    return std::max(InsertButtonWidth, UI::CaptionButton::RoomyWidth(*button));
}

QFont SentSequenceFont(int pixelSize)
{
    QFont font = UI::MonospacedFont::Font();
    font.setPixelSize(pixelSize);
    return font;
}

} // namespace

// Members are initialised in the order the class declares them, whatever the order here.
// GroupInsert must therefore stay declared before the buttons and the edit that take it as their
// parent.
TSentSequenceView::TSentSequenceView(QWidget* owner)
    : TDedicatedViewBase(owner, QStringLiteral(TRANSLATABLE("Sekwencja wysłana")))
    , ClearButton(AddButton(QStringLiteral("ClearButton"), QString(), QStringLiteral("fiscalprinternew")))
    , LoadButton(AddButton(QStringLiteral("LoadButton"), QString(), QStringLiteral("fiscalprinteropen")))
    , SaveButton(AddButton(QStringLiteral("SaveButton"), QString(), QStringLiteral("fiscalprintersave")))
    , CopyButton(AddButton(QStringLiteral("CopyButton"), QString(), QStringLiteral("fiscalprintercopy")))
    , PasteButton(AddButton(QStringLiteral("PasteButton"), QString(), QStringLiteral("fiscalprinterpaste")))
    , Sequence(AddMemo(QStringLiteral("Sequence")))
    , GroupInsert(new QGroupBox(QStringLiteral(TRANSLATABLE(" Wstaw ")), this))
    , InsertESC(NewGroupButton(GroupInsert, QStringLiteral("InsertESC"), QStringLiteral("<ESC>")))
    , InsertCR(NewGroupButton(GroupInsert, QStringLiteral("InsertCR"), QStringLiteral("<CR>")))
    , InsertENQ(NewGroupButton(GroupInsert, QStringLiteral("InsertENQ"), QStringLiteral("<ENQ>")))
    , InsertDLE(NewGroupButton(GroupInsert, QStringLiteral("InsertDLE"), QStringLiteral("<DLE>")))
    , InsertBEL(NewGroupButton(GroupInsert, QStringLiteral("InsertBEL"), QStringLiteral("<BEL>")))
    , InsertCAN(NewGroupButton(GroupInsert, QStringLiteral("InsertCAN"), QStringLiteral("<CAN>")))
    , Code(new QLineEdit(QStringLiteral("FF"), GroupInsert))
    , InsertChar(NewGroupButton(GroupInsert, QStringLiteral("InsertChar"), QStringLiteral(TRANSLATABLE("Wstaw"))))
    , CRC(AddButton(
          QStringLiteral("CRC"), QStringLiteral(TRANSLATABLE("Wylicz i uaktualnij sumę kontrolną")), QString()))
    , ButtonSend(AddButton(
          QStringLiteral("ButtonSend"), QStringLiteral(TRANSLATABLE("Wyślij")), QStringLiteral("fiscalprinterwrite")))
{
    GroupInsert->setObjectName(QStringLiteral("GroupInsert"));
    const struct
    {
        QPushButton* Button;
        const char* Hint;
    } tools[] = {
        { ClearButton, TRANSLATABLE("Wyczyść sekwencję") },
        { LoadButton, TRANSLATABLE("Otwórz plik z sekwencją...") },
        { SaveButton, TRANSLATABLE("Zapisz sekwencję do pliku...") },
        { CopyButton, TRANSLATABLE("Skopiuj sekwencję do schowka") },
        { PasteButton, TRANSLATABLE("Wklej sekwencję ze schowka") },
    };
    // One loop sets up the five tools alike; ArrangeControls later lines them up from the sizes
    // given here.
    for (const auto& tool : tools) {
        tool.Button->setProperty("AnchorBottom", false);
        tool.Button->resize(SentSequenceToolSize, SentSequenceToolSize);
        // The hints are plain char strings with Polish letters, so they are decoded as UTF-8.
        tool.Button->setToolTip(QString::fromUtf8(tool.Hint));
    }
    connect(ClearButton, &QPushButton::clicked, this, Slot([this] { ClearButtonClick(); }));
    connect(LoadButton, &QPushButton::clicked, this, Slot([this] { LoadButtonClick(); }));
    connect(SaveButton, &QPushButton::clicked, this, Slot([this] { SaveButtonClick(); }));
    connect(CopyButton, &QPushButton::clicked, this, Slot([this] { CopyButtonClick(); }));
    connect(PasteButton, &QPushButton::clicked, this, Slot([this] { PasteButtonClick(); }));

    Sequence->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Sequence->setFont(SentSequenceFont(17));

    // Listed in the same order as the buttons below and SpecialChars, because one index reads all
    // three.
    const char* const insertHints[] = {
        TRANSLATABLE("Wstaw znak <ESC> do sekwencji..."),
        TRANSLATABLE("Wstaw znak <CR> do sekwencji..."),
        TRANSLATABLE("Wstaw znak <ENQ> do sekwencji..."),
        TRANSLATABLE("Wstaw znak <DLE> do sekwencji..."),
        TRANSLATABLE("Wstaw znak <BEL> do sekwencji..."),
        TRANSLATABLE("Wstaw znak <CAN> do sekwencji..."),
    };
    QPushButton* const inserts[] = { InsertESC, InsertCR, InsertENQ, InsertDLE, InsertBEL, InsertCAN };
    // The bound is written out: a new special character needs an entry in all three arrays and a
    // larger bound here.
    for (int i = 0; i < 6; ++i) {
        QPushButton* button = inserts[i];
        button->setToolTip(QString::fromUtf8(insertHints[i]));
        // Copied to a local that the lambda captures by value, as the loop's variables are gone by
        // the time of a click.
        const int tag = SpecialChars[i].Tag;
        connect(button, &QPushButton::clicked, this, Slot([this, tag] { SpecialCharClick(tag); }));
    }
    Code->setObjectName(QStringLiteral("Code"));
    // Two hex digits reach from 00 to FF, which is one byte.
    Code->setMaxLength(2);
    Code->setToolTip(QStringLiteral(TRANSLATABLE("Kod znaku (hex)")));
    Code->setFont(SentSequenceFont(12));
    Code->resize(CharCodeWidth, InsertRowHeight);
    UI::InputFilters::AttachCharFilter(Code, Protocol::CharSets::MakeCharRule(QString(), true, 2, false));
    InsertChar->setToolTip(QStringLiteral(TRANSLATABLE("Wstaw znak o podanym kodzie do sekwencji...")));
    connect(InsertChar, &QPushButton::clicked, this, Slot([this] { InsertCharClick(); }));
    // Just the height is fixed here; ArrangeControls stretches the button over the view's width.
    CRC->resize(CRC->width(), InsertRowHeight);
    connect(CRC, &QPushButton::clicked, this, Slot([this] { CRCClick(); }));
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
}

void TSentSequenceView::SetActionsEnabled(bool enabled)
{
    // Editing, files and the clipboard need no printer, so Send alone is switched.
    ButtonSend->setEnabled(enabled);
}

void TSentSequenceView::SaveState()
{
    // The lines' keys vary with their number: the section is written afresh.
    EraseSavedState();
    // Comes after the erase, so that the values the base writes are kept.
    TOperationView::SaveState();
    Operations::Views::MemoLines::SaveMemoLines(*this, *Sequence, SequenceCountKey, SequenceLinePrefix);
}

void TSentSequenceView::AfterLoadState()
{
    TOperationView::AfterLoadState();
    Operations::Views::MemoLines::LoadMemoLines(*this, *Sequence, SequenceCountKey, SequenceLinePrefix);
}

void TSentSequenceView::Activate()
{
    if (!Session())
        return;
    const QByteArray last = Session()->LastSentSequence();
    // An empty sequence means there is nothing to show, and the text loaded or typed before stays.
    if (!last.isEmpty())
        Sequence->setPlainText(Protocol::SequenceCodec::EncodeSequence(last));
}

void TSentSequenceView::InsertText(const QString& text)
{
    Sequence->insertPlainText(text);
    // The click moved the focus to the insert button; giving it back lets the user go on typing
    // after the inserted text. A hidden or disabled memo is left without it.
    if (Sequence->isVisible() && Sequence->isEnabled())
        Sequence->setFocus();
}

// Looks the tag up in SpecialChars and inserts the notation, not the byte: 27 puts the five
// characters "<ESC>" into the memo. A tag that is not in the table inserts nothing.
void TSentSequenceView::SpecialCharClick(int tag)
{
    for (const TSpecialChar& special : SpecialChars)
        if (special.Tag == tag) {
            InsertText(QString::fromLatin1(special.Name));
            return;
        }
}

void TSentSequenceView::InsertCharClick()
{
    // Text that is no valid code gives an empty result; the user is warned and the memo stays as
    // it was.
    const std::optional<int> code = Raw::ParseCharCode(Code->text());
    if (!code) {
        TDialog::ShowWarning(QStringLiteral(TRANSLATABLE("Nieprawidłowy kod znaku.")));
        return;
    }
    InsertText(Raw::CharEscape(*code));
}

void TSentSequenceView::CRCClick()
{
    using namespace Protocol::SequenceCodec;
    // Works from the inside out: text to bytes, bytes to a frame with new check digits, frame back
    // to text. The memo is set last, so an exception on the way leaves it untouched. Setting the
    // whole text also clears the memo's undo history.
    Sequence->setPlainText(EncodeSequence(ReframeWithCheck(Raw::SequenceBytes(Sequence->toPlainText()))));
}

void TSentSequenceView::ClearButtonClick()
{
    Sequence->clear();
}

void TSentSequenceView::LoadButtonClick()
{
    QString fileName;
    if (!UI::FileDialogs::SelectOpenFile(Translate(SequenceFilter), fileName, QStringLiteral("seq"), QString(),
            Translate("Z jakiego pliku odczytać sekwencję sterującą?")))
        return;
    // The file is read and encoded before the memo changes, so a failed read keeps the current
    // text.
    Sequence->setPlainText(Protocol::SequenceCodec::EncodeSequence(Raw::ReadSequenceFile(fileName)));
}

void TSentSequenceView::SaveButtonClick()
{
    QString fileName;
    if (!UI::FileDialogs::SelectSaveFile(Translate(SequenceFilter), fileName, QStringLiteral("seq"), QString(),
            Translate("Do jakiego pliku zapisać sekwencję sterującą?")))
        return;
    // The notation is turned into bytes before the file is written, so text that cannot be
    // converted never reaches WriteSequenceFile.
    Raw::WriteSequenceFile(fileName, Raw::SequenceBytes(Sequence->toPlainText()));
}

void TSentSequenceView::CopyButtonClick()
{
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(Sequence->toPlainText());
}

void TSentSequenceView::PasteButtonClick()
{
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        QString text = clipboard->text();
        // CR LF has to go first: replacing lone CRs before it would turn each pair into two line
        // ends. "a\r\nb\rc" becomes "a\nb\nc".
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        // Replaces the whole memo, not the selection; a clipboard without text therefore empties
        // it.
        Sequence->setPlainText(text);
    }
}

void TSentSequenceView::ButtonSendClick()
{
    // The text is converted inside the busy run, so a conversion error is raised there, before
    // SendRaw is called.
    Operations::Views::Busy::RunBusyDisabling(
        ButtonSend, [this] { Device().SendRaw(Raw::SequenceBytes(Sequence->toPlainText())); });
}

void TSentSequenceView::ArrangeControls()
{
    constexpr int Left = 8;
    constexpr int ToolsTop = 20;
    int x = Left;
    int toolsBottom = ToolsTop;
    for (QPushButton* tool : { ClearButton, LoadButton, SaveButton, CopyButton, PasteButton }) {
        tool->move(x, ToolsTop);
        x += tool->width() + Margin;
        // Keeps the lowest edge of the row, so the memo below clears the tallest tool.
        toolsBottom = qMax(toolsBottom, ToolsTop + tool->height());
    }
    // The local hides the width() method, hence this->width() in its own initialiser.
    const int width = qMax(0, this->width() - 2 * Left);
    // The lower part is measured from the bottom. In a view 500 high the group spans 360 to 416
    // and the check button 422 to 447.
    GroupInsert->setGeometry(Left, height() - 140, width, 56);
    CRC->setGeometry(Left, height() - 78, width, InsertRowHeight);
    const int sequenceTop = toolsBottom + Margin;
    // Uses the group's new position, so the group has to be placed first; the memo ends 8 pixels
    // above it.
    Sequence->setGeometry(Left, sequenceTop, width, qMax(0, GroupInsert->y() - 8 - sequenceTop));
    int insertLeft = Left;
    for (QPushButton* button : { InsertESC, InsertCR, InsertENQ, InsertDLE, InsertBEL, InsertCAN }) {
        button->setGeometry(insertLeft, 22, InsertButtonWidthFor(button), InsertRowHeight);
        // Advances by the width just set, which may exceed the designed one when a caption is
        // long.
        insertLeft += button->width() + Margin;
    }
    Code->move(GroupInsert->width() - 8 - Code->width(), 22);
    // Resized before it is moved, because its left edge is worked out from its width. In a group
    // 484 wide, Code starts at 442 and a button of 52 starts at 386.
    InsertChar->resize(InsertButtonWidthFor(InsertChar), InsertRowHeight);
    InsertChar->move(Code->x() - 4 - InsertChar->width(), 22);
    LayOutButtons({ ButtonSend });
}
