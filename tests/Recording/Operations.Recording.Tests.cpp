/*
 * Checks how recorded operations are stored and read back: the .opr writer and reader, the .wop
 * list loader, the state block they carry, and the small parsers beneath them for frames, page
 * numbers and form text. Input comes either from data files or from records built byte by byte
 * with Int32, Field and OldRecord, so that a single length or count can be made wrong. FillOwnList
 * is the counterpart of "own.opr": the writer must turn it into those bytes, and the reader must
 * turn the bytes back into it. The tables of damaged input pin two things together, the error
 * raised and how many operations the list still holds afterwards.
 */
#include "Common.Windows1250.h"
#include "Operations.Recording.h"
#include "Operations.Recording.LegacyExport.h"
#include "Operations.Recording.LegacyImport.h"
#include "Protocol.FrameCodec.h"
#include "TestValues.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

using namespace Operations::Recording;
using namespace Operations::Recording::LegacyImport;
using Protocol::FrameCodec::EncodeFrame;
using Protocol::FrameCodec::EncodeFrameNoCheck;

namespace {

// The directory macro has to expand to a string literal, because it is joined to "/" at compile
// time. The name goes through Latin-1, so data files need plain names.
QString DataPath(const char* name)
{
    return QStringLiteral(PELMAR_TEST_DATA_DIR "/") + QLatin1String(name);
}

// A file that does not open marks the test as failed but lets it run on with an empty array.
// ASSERT_TRUE cannot be used here, since it needs a function returning void.
QByteArray ReadData(const char* name)
{
    QFile file(DataPath(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// Literals passed as `data` are converted up to their first zero byte, so a command containing one
// needs a QByteArray with an explicit length. HasSecret keeps its default; the test that needs it
// sets it afterwards.
TDeviceCommand Command(const QByteArray& data, TDeviceCommandKind kind, bool req, bool resp, bool pc2 = false)
{
    TDeviceCommand command;
    command.Data = data;
    command.Kind = kind;
    command.RequestHasCRC = req;
    command.ResponseHasCRC = resp;
    command.UsePC2 = pc2;
    return command;
}

// The two operations of "own.opr", as the recorder would have made them.
void FillOwnList(TRecordedOperations& list)
{
    // This list and "own.opr" belong together: a change to a value here needs the same change in
    // the data file, or both the writer and the reader test fail.
    auto feed = std::make_unique<TRecordedOperation>();
    feed->Id = 42;
    feed->Title = U("Wysuw papieru");
    feed->Commands = { Command("3;1#l", dckSend, true, false) };
    feed->State = { U("[Operacja.TEditCheckView.42]"), U("ValueEdit=3"), U("CheckOption=1") };
    list.Add(std::move(feed));

    auto jpk = std::make_unique<TRecordedOperation>();
    jpk->Id = 123; // not one of the old page numbers: only the state block keeps it
    jpk->Title = U("Zażółć\r\ngęślą");
    jpk->Interval = 1500;
    jpk->UsedRead = true;
    // Covers the other command kinds, with a byte above 0x7F in the last one. A hex escape takes
    // in the hex digits that follow it, and "\xa5" ends here only because "{" is not one.
    jpk->Commands = { Command("#v", dckRead, true, true), Command("\x10", dckStatusByte, false, false),
        Command("\x1a", dckStatusPacket, false, true), Command("1#t\xa5{x}", dckFramedSend, false, false, true) };
    // The blanks around the name and the characters ; { } ~ have to survive the round trip
    // unchanged, which a reader that trims values or treats ";" as a comment would break.
    jpk->State = { U("[Operacja.TReadJPKView]"), U("Nazwa= Łódź "), U("Opis=a;b{c}~") };
    list.Add(std::move(jpk));
}

// Compares field by field with non-fatal checks, so one run reports all the fields that differ. A
// field added to the operation has to be added here too, or a loss in the round trip goes
// unnoticed.
void ExpectSameOperation(const TRecordedOperation& actual, const TRecordedOperation& expected)
{
    EXPECT_EQ(actual.Id, expected.Id);
    EXPECT_EQ(actual.LegacyTag, expected.LegacyTag);
    EXPECT_EQ(actual.Title, expected.Title);
    EXPECT_EQ(actual.Interval, expected.Interval);
    EXPECT_EQ(actual.UsedRead, expected.UsedRead);
    EXPECT_EQ(actual.Commands, expected.Commands);
    EXPECT_EQ(actual.State, expected.State);
}

// The byte order is fixed whatever the host uses: Int32(2) gives 02 00 00 00 and Int32(-5) gives
// FB FF FF FF. The explicit length 4 keeps the zero bytes.
QByteArray Int32(qint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    return QByteArray(bytes, 4);
}

// The length counts bytes and there is no terminator: Field("x") is 01 00 00 00 78, and Field("")
// is four zero bytes.
QByteArray Field(const QByteArray& text)
{
    return Int32(qint32(text.size())) + text;
}

// A record of the older generation with the given control block bytes.
QByteArray OldRecord(const QByteArray& controls)
{
    // The four lines carry their own CR LF inside the counted text. `controls` has to start with
    // the Int32 count, followed by three fields per control: name, properties and extra values. A
    // count that disagrees with the fields is how the damaged cases are made.
    return Field("SequenceName = T\r\n") + Field("Interval = 0\r\n") + Field("Sequence = #s\r\n")
        + Field("PageNumber = 42\r\n") + controls;
}

} // namespace

// The same bytes are expected twice, once from memory and once through a file, so a fault in
// saving can be told from a fault in the format.
TEST(OprWriter, WritesTheFixtureByteForByte)
{
    TRecordedOperations list;
    FillOwnList(list);
    const QByteArray expected = ReadData("own.opr");
    EXPECT_EQ(LegacyExport::OprBytes(list), expected);

    QTemporaryDir dir;
    const QString fileName = dir.filePath("out.opr");
    QFile old(fileName);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(5000, 'x')); // an existing longer file is replaced whole
    // Closing flushes the 5000 bytes to disk first; otherwise they could still be written after
    // the save and spoil the comparison.
    old.close();
    list.SaveToFile(fileName);
    QFile written(fileName);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), expected);
}

TEST(OprWriter, WireSequenceFramesAllButRawAndStatusCommands)
{
    TRecordedOperation op;
    op.Commands = { Command("#s", dckSend, true, false), Command("#e", dckPacket, false, true),
        Command("\x1bPx\x1b\\", dckRaw, false, false), Command("\x05", dckStatusByte, false, false),
        Command("@s", dckFramedExchange, true, true, true), Command("ab", dckFramedSend, false, false, true) };
    // The request flag alone picks the framing: "#e" expects check digits in its response but is
    // still sent without them. Raw and status bytes go out bare, and the pieces are joined in
    // command order with nothing between them.
    EXPECT_EQ(LegacyExport::WireSequence(op),
        EncodeFrame("#s") + EncodeFrameNoCheck("#e") + "\x1bPx\x1b\\" + "\x05" + EncodeFrame("@s")
            + EncodeFrameNoCheck("ab"));
}

TEST(OprWriter, UnwritableFileRaisesAndKeepsTheOldFile)
{
    TRecordedOperations list;
    FillOwnList(list);
    QTemporaryDir dir;
    // Neither folder exists in the fresh temporary directory, so the file cannot be created;
    // saving is expected to raise and not to make the folders.
    EXPECT_THROW(list.SaveToFile(dir.filePath("missing/folder/out.opr")), EFCreateError);
}

// The title is the one field that does not come back as it was set. CR and LF turn into one blank
// each, hence the two blanks, and the expected list is adjusted before the comparison.
TEST(OprReader, ReadsItsOwnFileBackExactly)
{
    TRecordedOperations expected;
    FillOwnList(expected);
    expected.Item(1)->Title = U("Zażółć  gęślą"); // each line break became a blank

    TRecordedOperations list;
    int handlerCalls = 0;
    EXPECT_TRUE(IsOprFile(DataPath("own.opr")));
    EXPECT_EQ(
        ReadOprFile(DataPath("own.opr"), list, [&](TRecordedOperation&, const TLegacyControls&) { ++handlerCalls; }),
        2);
    ASSERT_EQ(list.Count(), 2);
    // Both records carry a usable state block, so the handler for form controls has nothing to
    // convert and must not be called.
    EXPECT_EQ(handlerCalls, 0);
    for (int i = 0; i < 2; ++i)
        ExpectSameOperation(*list[i], *expected[i]);
    // Writing the list once more gives the same file although the title has changed, because the
    // blanks are already what the file holds.
    EXPECT_EQ(LegacyExport::OprBytes(list), ReadData("own.opr"));
}

TEST(OprReader, ReadsOlderFilesInBothEncodings)
{
    for (const char* name : { "legacy.opr", "legacy-utf16.opr" }) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(IsOprFile(DataPath(name)));
        TRecordedOperations list;
        // The handler's operation is kept as a pointer, and comparing it with list[0] below shows
        // that the handler gets the very object the list ends up owning. What a handler changes
        // therefore stays in the list.
        QList<QPair<TRecordedOperation*, TLegacyControls>> calls;
        ReadOprFile(DataPath(name), list, [&](TRecordedOperation& op, const TLegacyControls& controls) {
            calls.append({ &op, controls });
        });
        ASSERT_EQ(list.Count(), 2);

        const TRecordedOperation& feed = *list[0];
        EXPECT_EQ(feed.Id, 42);
        EXPECT_EQ(feed.LegacyTag, 42);
        EXPECT_EQ(feed.Title, U("Wysuw papieru"));
        EXPECT_EQ(feed.Interval, 250);
        EXPECT_FALSE(feed.UsedRead);
        EXPECT_TRUE(feed.State.isEmpty());
        // The lower-case check is repaired; the frame without check digits
        // and the ENQ between them stay as they were.
        ASSERT_EQ(feed.Commands.size(), 1);
        // The stored sequence becomes one raw command without flags, since its bytes already
        // contain the frames. Framing it again when sending would wrap them twice.
        EXPECT_EQ(
            feed.Commands[0], Command(EncodeFrame("5#l") + "\x05" + EncodeFrameNoCheck("#e"), dckRaw, false, false));

        const TRecordedOperation& old = *list[1];
        // Page 999 is not among the pages that keep their number, so the id becomes 0, while
        // LegacyTag still tells which page it was.
        EXPECT_EQ(old.Id, 0);
        EXPECT_EQ(old.LegacyTag, 999);
        EXPECT_EQ(old.Interval, 0);
        EXPECT_EQ(old.Commands[0].Data, EncodeFrame("#s"));

        ASSERT_EQ(calls.size(), 2);
        EXPECT_EQ(calls[0].first, list[0]);
        ASSERT_EQ(calls[0].second.size(), 3);
        EXPECT_EQ(calls[0].second[0].Name, U("FeedLinesCountEd"));
        // Properties are handed over as undecoded form text: #281 is still the code of "ę" here
        // and is resolved only by a later ReadDfmString.
        EXPECT_TRUE(calls[0].second[1].Props.contains(U("'Obci'#281'cie'")));
        EXPECT_TRUE(calls[0].second[2].Extra.contains(U("Cells [1, 1] = d e")));
        // A record without controls still leads to a handler call, with an empty list.
        EXPECT_TRUE(calls[1].second.isEmpty());
    }
}

// The name of the own entry is matched without regard to case, and the later block wins: id 150
// replaces 7. The block also overrides the record's own lines, which say page 42 and "#s". Edit1
// between the two blocks is not offered to the handler, because a usable block was found.
TEST(OprReader, OwnEntriesAreTakenOutAndTheLastBlockCounts)
{
    TRecordedOperation first;
    first.Id = 7;
    first.Commands = { Command("#a", dckSend, true, false) };
    TRecordedOperation last;
    last.Id = 150;
    last.Commands = { Command("#b", dckRead, true, true) };
    last.State = { U("[S]"), U("k=v") };
    // The count 3 stands for three groups of three fields. The state block travels in the third
    // field of its group, the extra values.
    const QByteArray controls = Int32(3) + Field("_PELMAR3") + Field("x") + Field(EncodeStateBlob(first).toLatin1())
        + Field("Edit1") + Field("object Edit1: TEdit\r\nend\r\n") + Field("") + Field("_Pelmar3") + Field("x")
        + Field(EncodeStateBlob(last).toLatin1());

    TRecordedOperations list;
    int calls = 0;
    ReadOprBytes(OldRecord(controls), list, [&](TRecordedOperation&, const TLegacyControls&) { ++calls; });
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(list[0]->Id, 150);
    EXPECT_EQ(list[0]->Commands, last.Commands);
    EXPECT_EQ(list[0]->State, last.State);
}

// Three blocks that cannot be used: well-formed Base64 with version 0, text that is not Base64,
// and blanks. In each case the operation falls back to the record's lines and the handler is
// called.
TEST(OprReader, UnusableOwnBlockFallsBackToTheControls)
{
    const QByteArray wersja0 = QByteArray("[Pelmar3]\r\nWersja=0\r\nId=5\r\n").toBase64();
    for (const QByteArray& block : { wersja0, QByteArray("not base64!"), QByteArray("   ") }) {
        SCOPED_TRACE(block.constData());
        const QByteArray controls
            = Int32(2) + Field("_Pelmar3") + Field("x") + Field(block) + Field("Edit1") + Field("p") + Field("e");
        TRecordedOperations list;
        TLegacyControls seen;
        ReadOprBytes(OldRecord(controls), list, [&](TRecordedOperation&, const TLegacyControls& c) { seen = c; });
        ASSERT_EQ(list.Count(), 1);
        EXPECT_EQ(list[0]->Id, 42); // as read from the record's lines
        EXPECT_EQ(list[0]->Commands[0].Data, QByteArray("#s"));
        // Two controls are in the record but one arrives: the own entry is removed even when its
        // block is unusable, so a handler does not mistake it for a form control.
        ASSERT_EQ(seen.size(), 1);
        EXPECT_EQ(seen[0], (TLegacyControl { U("Edit1"), U("p"), U("e") }));
    }
}

TEST(OprReader, DamagedFilesRaiseAndKeepWhatWasRead)
{
    // One complete record put before the damage. An expected count of 1 then proves that an error
    // later in the file does not discard what was read earlier.
    const QByteArray good = OldRecord(Int32(0));
    // Where the data stop decides the result. Three bytes after a record are too few for a length
    // and are ignored, whereas a record that has begun and then ends is an error. Lengths and
    // counts are tried both negative and at 2147483647, the largest a qint32 holds.
    const struct
    {
        const char* what;
        QByteArray bytes;
        const char* message; // nullptr: no error
        int operations;
    } cases[] = {
        { "stray bytes", good + "\x01\x02\x03", nullptr, 1 },
        { "truncated record", good + Field("SequenceName = X\r\n") + Field("Interval = 0\r\n"),
            "Nieoczekiwany koniec pliku .opr (niekompletny rekord operacji).", 1 },
        { "negative length", good + Int32(-1), "Uszkodzony plik .opr (ujemna długość pola).", 1 },
        { "length beyond the file", good + Int32(0x7FFFFFFF) + "abc",
            "Uszkodzony plik .opr (długość pola przekracza rozmiar pliku).", 1 },
        { "no control count", OldRecord("\x01\x00"), "Nieoczekiwany koniec pliku .opr (brak licznika kontrolek).", 0 },
        { "negative control count", good + OldRecord(Int32(-5)), "Uszkodzony plik .opr (licznik kontrolek).", 1 },
        // A huge count reserves nothing: the entries end with the data.
        { "huge control count", good + OldRecord(Int32(0x7FFFFFFF) + Field("a") + Field("b") + Field("c")),
            "Nieoczekiwany koniec pliku .opr (blok kontrolek).", 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TRecordedOperations list;
        if (c.message) {
            try {
                // A null handler is accepted even for a record that has no state block.
                ReadOprBytes(c.bytes, list, nullptr);
                // Reached only when the call returns without raising. An exception of another type
                // is not caught here and fails the test as well.
                ADD_FAILURE() << "no error";
            } catch (const EOprImportError& e) {
                // The whole Polish message is compared, so rewording it in the reader means
                // changing the table too.
                EXPECT_EQ(e.Message(), U(c.message));
            }
        } else {
            EXPECT_NO_THROW(ReadOprBytes(c.bytes, list, nullptr));
        }
        EXPECT_EQ(list.Count(), c.operations);
    }
}

// Cuts the file at each length short of the full one. No cut may crash or leave half an operation
// in the list.
TEST(OprReader, EveryTruncationGivesTheCompleteRecordsOrAnError)
{
    const QByteArray bytes = ReadData("own.opr");
    TRecordedOperations own;
    FillOwnList(own);
    const qsizetype firstEnd = LegacyExport::OprRecord(*own[0]).size();
    for (qsizetype size = 0; size < bytes.size(); ++size) {
        TRecordedOperations list;
        // A cut is accepted silently when fewer than four bytes follow a record boundary, because
        // no length can be read from them. With a first record of 100 bytes, for example, sizes
        // 100 to 103 pass and 104 must raise; sizes 0 to 3 pass likewise at the start of the file.
        const bool stray = (size >= firstEnd && size < firstEnd + 4) || size < 4;
        try {
            ReadOprBytes(bytes.left(size), list, nullptr);
            EXPECT_TRUE(stray) << size;
        } catch (const EOprImportError&) {
            EXPECT_FALSE(stray) << size;
        }
        // The count never reaches 2, since the loop stops one byte before the second record is
        // complete.
        EXPECT_EQ(list.Count(), size >= firstEnd ? 1 : 0) << size;
    }
}

TEST(OprReader, FileErrorsAndTheFormatTest)
{
    QTemporaryDir dir;
    TRecordedOperations list;
    EXPECT_THROW(ReadOprFile(dir.filePath("none.opr"), list, nullptr), EFOpenError);
    // The format test answers false for a missing file, where reading the same file raises.
    EXPECT_FALSE(IsOprFile(dir.filePath("none.opr")));

    // The test looks at the first length and the start of the first field. The explicit size in
    // the second case keeps its zero byte; 53 00 is also how UTF-16 little-endian stores "S". The
    // start of a .wop list fails as a length too: "[Lis" read as a little-endian number is
    // 0x73694C5B, far beyond nine bytes.
    const struct
    {
        QByteArray bytes;
        bool opr;
    } cases[] = {
        { Int32(2) + "Se", true },
        { Int32(1) + QByteArray("S\0x", 3), true },
        { Int32(0) + "Se", false }, // a first field cannot be empty
        { Int32(7) + "Se", false }, // longer than the file
        { Int32(2) + "Sx", false },
        { Int32(2) + "S", false }, // fewer than 6 bytes
        { "[Lista]\r\n", false },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsOprBytes(c.bytes), c.opr) << c.bytes.toHex().constData();
        QFile file(dir.filePath("t.opr"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.bytes);
        // The bytes must be on disk before IsOprFile opens the file by name; the QFile keeps its
        // name after closing.
        file.close();
        EXPECT_EQ(IsOprFile(file.fileName()), c.opr) << c.bytes.toHex().constData();
    }
}

TEST(WopReader, ReadsTheListWithTheBlockDefaults)
{
    TRecordedOperations list;
    // This operation must be gone after loading: the count of 2 covers the file's operations
    // alone.
    list.Add(std::make_unique<TRecordedOperation>()); // cleared first
    list.LoadFromFile(DataPath("list.wop"));
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list[0]->Title, U("Wysuw papieru"));
    EXPECT_EQ(list[0]->Interval, 100);
    EXPECT_EQ(list[0]->Id, 42);
    EXPECT_EQ(list[0]->Commands, QList<TDeviceCommand> { Command("3;1#l", dckSend, true, false) });
    EXPECT_EQ(list[0]->State, (QStringList { U("[Operacja.TEditCheckView.42]"), U("ValueEdit=3") }));
    EXPECT_EQ(list[1]->Title, U("Stan kasy"));
    EXPECT_EQ(list[1]->Interval, 0);
    EXPECT_TRUE(list[1]->UsedRead);
    // Missing flags take their defaults: check digits both ways, main channel.
    EXPECT_EQ(list[1]->Commands, QList<TDeviceCommand> { Command("#k", dckRead, true, true) });
}

TEST(WopReader, DamagedListsRaiseAndKeepWhatWasRead)
{
    // The two counts are treated differently. A list count that is too high just ends with the
    // last section present, but a command count without matching keys raises and names its
    // section. Neither may be used to reserve memory up front, as the values are around two
    // thousand million.
    const struct
    {
        const char* what;
        const char* text;
        const char* message; // nullptr: no error
        int operations;
    } cases[] = {
        { "no list section", "[Operacja.0]\nTytul=A\n", nullptr, 0 },
        // The operations the list holds are read.
        { "count beyond the sections", "[Lista]\nLiczba=2147483647\n[Operacja.0]\nTytul=A\n[Operacja.1]\nTytul=B\n",
            nullptr, 2 },
        { "command count beyond the keys",
            "[Lista]\nLiczba=2\n[Operacja.0]\nTytul=A\n[Operacja.1]\nKomend=2000000000\n",
            "Uszkodzony plik .wop (nieprawidłowa sekcja Operacja.1).", 1 },
        { "unknown command kind", "[Lista]\nLiczba=1\n[Operacja.0]\nKomend=1\nK0.Typ=8\n",
            "Uszkodzony plik .wop (nieprawidłowa sekcja Operacja.0).", 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TRecordedOperations list;
        if (c.message) {
            try {
                list.LoadFromWopBytes(QByteArray(c.text));
                ADD_FAILURE() << "no error";
            } catch (const EWopImportError& e) {
                EXPECT_EQ(e.Message(), U(c.message));
            }
        } else {
            EXPECT_NO_THROW(list.LoadFromWopBytes(QByteArray(c.text)));
        }
        EXPECT_EQ(list.Count(), c.operations);
    }

    QTemporaryDir dir;
    TRecordedOperations list;
    EXPECT_THROW(list.LoadFromFile(dir.filePath("none.wop")), EFOpenError);
}

// Covers both directions of the block: the text it holds once Base64 is removed, and the refusal
// of blocks that cannot be decoded.
TEST(StateBlob, RoundTripsTheSecretMarkAndRefusesDamagedBlocks)
{
    TRecordedOperation op;
    op.Id = 167;
    TDeviceCommand secret = Command("1#h***", dckSend, true, false);
    secret.HasSecret = true;
    op.Commands = { secret, Command("#x", dckSend, true, false) };
    const QString blob = EncodeStateBlob(op);
    const QString text = QString::fromUtf8(QByteArray::fromBase64(blob.toLatin1()));
    // The mark is written only for a command that has it. The expected text also fixes its place,
    // after K0.PC2 and before the first key of the next command.
    EXPECT_TRUE(text.contains(U("K0.PC2=0\r\nK0.Tajne=1\r\nK1.Dane")));
    EXPECT_FALSE(text.contains(U("K1.Tajne")));

    TRecordedOperation read;
    ASSERT_TRUE(DecodeStateBlob(blob, read));
    EXPECT_EQ(read.Commands, op.Commands);

    // Most of these hold a readable Id=5, so a decoder that fills the target as it goes would show
    // up in the check below. The huge counts have no keys behind them and must be refused, not
    // looped over.
    const struct
    {
        const char* what;
        QByteArray ini;
    } damaged[] = {
        { "no version", "[Pelmar3]\r\nId=5\r\n" },
        { "version 0", "[Pelmar3]\r\nWersja=0\r\nId=5\r\n" },
        { "other section", "[Inna]\r\nWersja=1\r\nId=5\r\n" },
        { "huge command count", "[Pelmar3]\r\nWersja=1\r\nId=5\r\nKomend=1000000000\r\n" },
        { "huge state count", "[Pelmar3]\r\nWersja=1\r\nId=5\r\nStan=1000000000\r\n" },
    };
    for (const auto& d : damaged) {
        TRecordedOperation target;
        // Values set beforehand show that a refused block leaves the target alone: Id has to stay
        // 9 and not become 5.
        target.Id = 9;
        target.Title = U("T");
        EXPECT_FALSE(DecodeStateBlob(QString::fromLatin1(d.ini.toBase64()), target)) << d.what;
        EXPECT_EQ(target.Id, 9) << d.what;
    }
    TRecordedOperation target;
    EXPECT_FALSE(DecodeStateBlob(U("@@@"), target));
    EXPECT_FALSE(DecodeStateBlob(U(" "), target));
}

TEST(StateBlob, TextLinesKeepEveryCharacter)
{
    // Control characters get names or codes, so a tab becomes <WCK>, while "ó" is written as
    // <#$F3> and "ż" and "ł" stay as they are. "<" itself has to become <#$3C>: otherwise a line
    // that literally contains <SOH> would come back as the byte 01.
    const struct
    {
        QString Line;
        QString Notation;
    } cases[] = {
        { U("Pole= zażółć\t{~} 東京 \x01"), U("Pole= zaż<#$F3>łć<WCK><#$7B><#$7E><#$7D> 東京 <SOH>") },
        // Lines that hold notation themselves, as the print-text lines do.
        { U("Ed_0=<ESC>+<#$20>abc<#$20>"), U("Ed_0=<#$3C>ESC>+<#$3C>#$20>abc<#$3C>#$20>") },
        { U("Typed=<#$3C>ESC>"), U("Typed=<#$3C>#$3C>ESC>") },
        { U("a<b"), U("a<#$3C>b") },
    };
    for (const auto& c : cases) {
        // The exact notation is checked besides the round trip, because a change made to both
        // functions alike would still round-trip but no longer read existing files.
        EXPECT_EQ(EncodeTextLine(c.Line), c.Notation);
        EXPECT_EQ(DecodeTextLine(EncodeTextLine(c.Line)), c.Line);
    }
    // Older files wrote "<" as itself.
    EXPECT_EQ(DecodeTextLine(U("a<b")), U("a<b"));
}

TEST(FrameRepair, RepairsOnlyFramesWithAValidCheck)
{
    // "af" is the valid check of "#s" in lower case; EncodeFrame writes the same check in upper
    // case, and that is the whole repair.
    const QByteArray lower = "\x1bP#saf\x1b\\";
    // The sequence is cut after each frame end, and a piece is repaired only if it starts as a
    // frame and its check is right. For a frame, the byte 05 and another frame, the second piece
    // is 05 plus the frame, so its lower-case check stays. A wrong check is kept as well, since
    // correcting it would hide damaged data.
    const struct
    {
        const char* what;
        QByteArray input;
        QByteArray expected;
    } cases[] = {
        { "lower-case check", lower, EncodeFrame("#s") },
        { "no check digits", EncodeFrameNoCheck("5#l"), EncodeFrameNoCheck("5#l") },
        { "wrong check", "\x1bP#s00\x1b\\", "\x1bP#s00\x1b\\" },
        { "two frames", lower + lower, EncodeFrame("#s") + EncodeFrame("#s") },
        // A piece that does not begin with the frame start stays whole.
        { "bytes before a frame", lower + "\x05" + lower, EncodeFrame("#s") + "\x05" + lower },
        { "tail after the last frame", lower + "\x1bP#sa", EncodeFrame("#s") + "\x1bP#sa" },
        { "piece not starting a frame", "x" + lower, "x" + lower },
        { "empty", "", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(FixSequenceFrames(c.input), c.expected) << c.what;
}

// The total over a wide range catches a page added or lost by mistake, and the samples catch one
// swapped for another. Many rejected samples sit right beside a kept page, such as 43 and 44 or
// 165 and 166.
TEST(LegacyPages, FortySevenPagesKeepTheirNumber)
{
    int kept = 0;
    for (int page = -5; page < 300; ++page) {
        const int id = LegacyPageToId(page);
        EXPECT_TRUE(id == 0 || id == page);
        // Adds one for a page that keeps its number. Page 0 maps to 0 and so is not counted.
        kept += id != 0;
    }
    EXPECT_EQ(kept, 47);
    for (const int page : { 1, 2, 6, 14, 16, 18, 28, 30, 42, 43, 49, 73, 96, 114, 139, 160, 163, 165 })
        EXPECT_EQ(LegacyPageToId(page), page);
    for (const int page : { 0, 3, 5, 15, 19, 31, 41, 44, 48, 97, 131, 161, 166 })
        EXPECT_EQ(LegacyPageToId(page), 0);
}

TEST(FormText, ReadsStringsListsTokensAndExtraValues)
{
    // One form text holds the awkward spellings together: doubled quotes, character codes (#322 is
    // "ł", #243 "ó", #378 "ź"), values continued with "+" or begun on the next line, and a number
    // too large for an int. MyText checks that a property name is not found inside a longer one.
    const QString props = U("object E: TEdit\r\n"
                            "  Caption = 'It''s '#322#243'd'#378 +\r\n"
                            "    ' more'\r\n"
                            "  Hint = \r\n"
                            "    'long'\r\n"
                            "  Text = 'one' 'two'\r\n"
                            "  Next = 'x'\r\n"
                            "  Left = 12\r\n"
                            "  Big = 99999999999\r\n"
                            "  Checked = tRUE\r\n"
                            "  Enabled = False\r\n"
                            "  Date = 45292.5\r\n"
                            "  Lines.Strings = (\r\n"
                            "    'a'\r\n"
                            "    'b'#13'c'\r\n"
                            "    'd' +\r\n"
                            "    'e')\r\n"
                            "  Items = 5\r\n"
                            "  MyText = 'no'\r\n"
                            "end\r\n");
    QString value;
    EXPECT_TRUE(ReadDfmString(props, U("Caption"), value));
    EXPECT_EQ(value, U("It's łód\u017a more"));
    EXPECT_TRUE(ReadDfmString(props, U("Hint"), value));
    EXPECT_EQ(value, U("long"));
    EXPECT_TRUE(ReadDfmString(props, U("Text"), value));
    EXPECT_EQ(value, U("onetwo"));
    EXPECT_FALSE(ReadDfmString(props, U("Missing"), value));
    EXPECT_FALSE(ReadDfmString(props, U("xt"), value)); // only at the start of a line

    QStringList items;
    EXPECT_TRUE(ReadDfmStrings(props, U("Lines.Strings"), items));
    // Line ends separate the items, not the codes inside them: #13 stays within the second item,
    // and "+" joins 'd' and 'e' into one.
    EXPECT_EQ(items, (QStringList { U("a"), U("b\rc"), U("de") }));
    // A property that exists but is no list still counts as found, and the three items from the
    // call before must be cleared.
    EXPECT_TRUE(ReadDfmStrings(props, U("Items"), items));
    EXPECT_TRUE(items.isEmpty());

    int number = 0;
    EXPECT_TRUE(ReadDfmInteger(props, U("Left"), number));
    EXPECT_EQ(number, 12);
    // 99999999999 does not fit an int and is refused, not cut down to some other number.
    EXPECT_FALSE(ReadDfmInteger(props, U("Big"), number));
    EXPECT_TRUE(ReadDfmBoolean(props, U("Checked")));
    EXPECT_FALSE(ReadDfmBoolean(props, U("Enabled")));
    // The boolean reader returns the value itself, so a missing property cannot be told from
    // False.
    EXPECT_FALSE(ReadDfmBoolean(props, U("Missing")));
    double real = 0;
    EXPECT_TRUE(ReadDfmReal(props, U("Date"), real));
    EXPECT_DOUBLE_EQ(real, 45292.5);

    // The blank before the bracket is optional, and the blank at the end of "a b " belongs to the
    // value. The indexes are column first, then row.
    const QString extra = U("ItemIndex = 3\r\nCells[0, 1] = a b \r\nCells [2, 1] = c\r\n");
    EXPECT_TRUE(ReadExtraInteger(extra, U("ItemIndex"), number));
    EXPECT_EQ(number, 3);
    EXPECT_TRUE(ReadExtraCell(extra, 0, 1, value));
    EXPECT_EQ(value, U("a b "));
    EXPECT_TRUE(ReadExtraCell(extra, 2, 1, value));
    EXPECT_EQ(value, U("c"));
    EXPECT_FALSE(ReadExtraCell(extra, 1, 1, value));
}

// A grid's cells indexed once come out as the one-by-one search finds them.
TEST(FormText, IndexedCellsMatchTheCellSearch)
{
    // Gathers what the two lookups could treat differently: a cell given twice, mixed line ends, a
    // lone CR, " = " inside a value, a longer name, a missing blank after "=", and a last line
    // without an end.
    const QString extra = U("RowCount = 3\r\n"
                            "Cells[0, 1] = a b \r\n"
                            "  Cells [2, 1] = c = d\n"
                            "Cells[0, 1] = second\r\n"
                            "Cells[1, 1] = x\ry\r\n"
                            "XCells[1, 2] = no\r\n"
                            "Cells[1, 2] =no\r\n"
                            "Cells[2, 2] = last");
    const TExtraCells cells(extra);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            SCOPED_TRACE(QStringLiteral("%1, %2").arg(column).arg(row).toStdString());
            QString expected;
            // The old content makes a difference visible: for a cell that is not there, the index
            // must leave the value just as the search leaves `expected`.
            QString value = U("stale");
            const bool found = ReadExtraCell(extra, column, row, expected);
            EXPECT_EQ(cells.Cell(column, row, value), found);
            EXPECT_EQ(value, expected);
        }
    QString value;
    // The loop shows only that both agree, which they would also do by finding nothing. This pins
    // one real value.
    EXPECT_TRUE(cells.Cell(2, 2, value));
    EXPECT_EQ(value, U("last"));
}
