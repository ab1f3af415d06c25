/*
 * Tests the electronic-document view by giving the scripted printer a JWS and a picture, clicking
 * the read button and looking at what the view shows, saves and copies. The free helpers build the
 * input: a deflated or plain JWS, and a small PNG with known pixels. The fixture's Read loads both
 * into the model before it makes the view, because the click performs the read at once. Other
 * tests skip the printer and call the view directly, to check message boxes, the request built
 * from typed fields, file names and recolouring. A picture Qt cannot decode takes a separate path,
 * through a private temporary folder to an external viewer.
 */
#include "Operations.Views.EDocument.h"

#include "Operations.Views.JSONEditor.h"
#include "Operations.Views.ReportFiles.h"
#include "Operations.Views.ReportPicture.h"
#include "StatusRecordsTestSupport.h"

#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QUuid>

#include <zlib.h>

using namespace StatusRecordsTest;

namespace {

// Compresses in a single call. The output buffer gets the size deflateBound gives for this stream,
// so one deflate with Z_FINISH is enough to reach Z_STREAM_END and no loop is needed.
QByteArray RawDeflate(const QByteArray& data)
{
    z_stream stream {};
    // The negative window size makes zlib write a raw deflate stream, without the zlib header and
    // checksum that a positive value would add.
    EXPECT_EQ(deflateInit2(&stream, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
    QByteArray out(int(deflateBound(&stream, uLong(data.size()))), '\0');
    // zlib declares its input pointer as non-const by default but does not write through it, so
    // the cast leaves the caller's data unchanged.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    // The bound is an upper limit, so the buffer is cut to the bytes really written; leftover zero
    // bytes would otherwise become part of the payload.
    out.resize(int(stream.total_out));
    deflateEnd(&stream);
    return out;
}

QByteArray Base64Url(const QByteArray& data)
{
    // The parts of a compact JWS use the URL alphabet and carry no "=" padding.
    return data.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

// A JWS whose payload the header marks as deflated.
QByteArray DeflatedJWS(const QByteArray& payload)
{
    // The metadata is Base64 in the standard alphabet, placed as a string in the JSON header, and
    // the header is then encoded again as Base64Url. A reader has to undo both layers to learn
    // that the payload is deflated.
    const QByteArray metadata = QByteArray(R"({"compression":"DEFLATE"})").toBase64();
    return Base64Url(R"({"alg":"ES256","jpkmetadata":")" + metadata + R"("})") + '.' + Base64Url(RawDeflate(payload))
        + ".c2ln";
}

QByteArray Png(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// One black pixel in the top left corner of a white 6 by 3 picture. The differing sides and the
// single odd corner make a swapped or mirrored picture unequal, and the two colours serve the
// retinting test.
QImage Picture()
{
    QImage image(6, 3, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setPixel(0, 0, qRgb(0, 0, 0));
    return image;
}

class EDocumentViewTest : public StatusRecordsViewTest
{
protected:
    // The picture is handed to the model as Base64 text, the JWS as it is. With a chunk size of 64
    // a longer document cannot arrive in one piece, so the view has to join the chunks. The result
    // is null if the view could not be made, which the callers check first.
    TEDocumentView* Read(const QByteArray& jws, const QByteArray& png)
    {
        TPrinterModel::TEDocumentScript script;
        script.JWS = jws;
        script.PNG = png.toBase64();
        script.ChunkSize = 64;
        Model.SetEDocument(script);
        auto* view = Make<TEDocumentView>(196);
        if (view)
            view->ButtonRead->click();
        return view;
    }
};

TEST_F(EDocumentViewTest, TheJPKIsTakenOutOfADeflatedJWSAndTheVisualisationWins)
{
    const QByteArray jpk = U(R"({"Naglowek":{"KodFormularza":"JPK_PAR","Wersja":"1.10"},"Kwota":12.50})").toUtf8();
    const QByteArray jws = DeflatedJWS(jpk);
    auto* view = Read(jws, Png(Picture()));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
    EXPECT_EQ(view->JWS->toPlainText(), QString::fromLatin1(jws));
    // The text is indented but its values are not rewritten: 12.50 keeps its final zero, which a
    // round trip through a floating-point number would lose.
    EXPECT_EQ(view->FJPK->toPlainText(),
        U("{\n  \"Naglowek\": {\n    \"KodFormularza\": \"JPK_PAR\",\n    \"Wersja\": \"1.10\"\n  },\n"
          "  \"Kwota\": 12.50\n}"));
    // With both parts received the picture's tab is in front; without a picture, as in the next
    // test, it is the JPK tab.
    EXPECT_EQ(view->PageControl->currentWidget(), view->VisualizationTab);
    // QImage comparison also looks at the pixel format, so the decoded picture is converted to
    // that of the expected one first.
    EXPECT_EQ(view->Master().convertToFormat(QImage::Format_RGB32), Picture());
    EXPECT_TRUE(view->HasPicture());
    EXPECT_EQ(view->ProgressBar->value(), view->ProgressBar->maximum());
    const QList<QByteArray> sent = AppTest::FramePayloads(Printer);
    ASSERT_FALSE(sent.isEmpty());
    EXPECT_EQ(sent.first(), QByteArray("4!e0/1/1/3/"));

    view->CopyToClipboardClick();
    EXPECT_EQ(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32), Picture());
}

TEST_F(EDocumentViewTest, PayloadsThatAreNoJSONOrNoJWSAreShownAsText)
{
    // The first payload is not valid UTF-8, so it must be read as Windows-1250, where B3 is ł and
    // B9 is ą. Its literal is split after \xB3 because the following "a" would be taken as another
    // hex digit. The second is not deflated and ends in an empty signature part, yet still counts
    // as header.payload.signature. The third has no dots, and the explanation appears in the JPK
    // field itself, with no error reported.
    const struct
    {
        QByteArray JWS;
        QString JPK;
    } cases[] = {
        // Windows-1250 with Polish letters.
        { DeflatedJWS("<JPK>Zap\xB3"
                      "ata \xB9</JPK>"),
            U("<JPK>Zapłata ą</JPK>") },
        { Base64Url("{}") + '.' + Base64Url(U("{\"a\":\"ł\"}").toUtf8()) + '.', U("{\n  \"a\": \"ł\"\n}") },
        { "no-structure",
            U("Nie udało się wyodrębnić dokumentu JPK: Dane JWS nie mają struktury nagłówek.dane.podpis.") },
    };
    for (const auto& c : cases) {
        auto* view = Read(c.JWS, QByteArray());
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->FJPK->toPlainText(), c.JPK) << c.JWS.toStdString();
        EXPECT_EQ(view->JWS->toPlainText(), QString::fromLatin1(c.JWS));
        EXPECT_EQ(view->PageControl->currentWidget(), view->JPKTab);
        // Without a picture copy and save do nothing.
        EXPECT_FALSE(view->HasPicture());
        EXPECT_TRUE(view->SaveToFile(QStringLiteral("/nonexistent/x.png"), 1).isEmpty());
        // Each round makes a view of its own, so the previous one is removed here and not left
        // beside the next.
        delete view;
    }
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
}

TEST_F(EDocumentViewTest, APictureQtCannotReadGoesToAPrivateFolderAndTheViewer)
{
    QString message;
    TModalAnswerer answerer;
    // The answer must be waiting before Read is called, since the message box opens during the
    // click inside it and has to be closed before that click can return.
    answerer.Then(AppTest::Press(QDialog::Accepted, &message));
    // A correct PNG signature followed by data that cannot be decoded: it looks like a picture but
    // Qt fails to load it.
    const QByteArray corrupt = "\x89PNG\r\n\x1a\n broken";
    auto* view = Read(QByteArray(), corrupt);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
    EXPECT_EQ(message, U("Wizualizacja została wyświetlona w zewnętrznym programie."));
    ASSERT_EQ(Opened.size(), 1);
    const QFileInfo file(Opened.first());
    EXPECT_TRUE(file.fileName().startsWith(QStringLiteral("Wydruk "))) << file.fileName().toStdString();
    EXPECT_TRUE(file.fileName().endsWith(QStringLiteral(".png")));
    EXPECT_EQ(file.absolutePath(), Operations::Views::ReportFiles::PrivateTemporaryFolder());
    // Only its owner may enter the folder.
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    const QFileDevice::Permissions folder = QFileInfo(file.absolutePath()).permissions();
    EXPECT_EQ(folder & others, QFileDevice::Permissions());
    // The owner needs both rights: without the execute permission the folder could not be entered,
    // and the file could not be opened below.
    EXPECT_EQ(folder & QFileDevice::ReadOwner, QFileDevice::ReadOwner);
    EXPECT_EQ(folder & QFileDevice::ExeOwner, QFileDevice::ExeOwner);
    QFile written(file.filePath());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The file holds the received bytes unchanged, since the view could not decode them and so has
    // no picture to encode again.
    EXPECT_EQ(written.readAll(), corrupt);
    EXPECT_FALSE(view->HasPicture());
}

TEST_F(EDocumentViewTest, FilesInThePrivateFolderAreNeverReplaced)
{
    namespace Files = Operations::Views::ReportFiles;
    const QString folder = Files::PrivateTemporaryFolder();
    // The folder lives as long as the process: a name of this run's own.
    const QString base = QStringLiteral("Same ") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    // Both calls ask for the same name. The first gets it as it is; the second finds it taken and
    // is given " (1)" before the extension, leaving the content "one" in place.
    const QString first = Files::WriteNewFile(folder, base, QStringLiteral(".png"), "one");
    const QString second = Files::WriteNewFile(folder, base, QStringLiteral(".png"), "two");
    EXPECT_EQ(QFileInfo(first).fileName(), base + QStringLiteral(".png"));
    QFile kept(first);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("one"));
    EXPECT_EQ(QFileInfo(second).fileName(), base + QStringLiteral(" (1).png"));
}

TEST_F(EDocumentViewTest, EachStateWithoutADocumentHasItsBox)
{
    auto* view = Make<TEDocumentView>(196);
    ASSERT_NE(view, nullptr);
    const struct
    {
        TEDocumentState State;
        const char* Title;
        const char* Message;
    } cases[] = {
        { edsEndOfData, "Informacja", "Brak danych." },
        { edsNoData, "Informacja", "Brak danych." },
        { edsInvalidParameters, "Ostrzeżenie", "Niepoprawne parametry." },
        { edsPreviousPending, "Ostrzeżenie", "Poprzednie generowanie danych nie zostało jeszcze zakończone." },
        { edsError, "Błąd", "Wystąpił błąd." },
        { edsInvalidData, "Błąd", "Odebrano niepoprawne dane." },
    };
    for (const auto& c : cases) {
        QString message;
        TModalAnswerer answerer;
        // A new answerer for each state, so that Titles holds exactly the one box this state has
        // opened.
        answerer.Then(AppTest::Press(QDialog::Accepted, &message));
        TEDocumentDownload download;
        download.State = c.State;
        view->ShowResult(download);
        EXPECT_EQ(answerer.Titles, QStringList({ U(c.Title) })) << c.Message;
        EXPECT_EQ(message, U(c.Message));
    }
    // Data still coming says nothing.
    TEDocumentDownload download;
    // No answerer is set up for this call, as no box may open.
    download.State = edsProcessing;
    view->ShowResult(download);
}

TEST_F(EDocumentViewTest, TheRequestAndTheReadTimeoutAreAsTyped)
{
    auto* view = Make<TEDocumentView>(196);
    ASSERT_NE(view, nullptr);
    // Index 0 is chosen in both lists, and the request carries the plain index. The two text
    // fields lose their outer spaces on the way.
    view->NumberType->setCurrentIndex(0);
    view->Number->setText(QStringLiteral(" ABC-1 "));
    view->MaxDataSize->setText(QStringLiteral(" 99 "));
    view->Contents->setCurrentIndex(0);
    const TEDocumentRequest request = view->BuildRequest();
    EXPECT_EQ(request.Number, QStringLiteral("ABC-1"));
    EXPECT_EQ(request.MaxDataSize, QStringLiteral("99"));
    EXPECT_EQ(request.NumberTypeIndex, 0);
    EXPECT_EQ(request.ContentsIndex, 0);
    // Spaces around the number are accepted; an empty field and text that is no number both give
    // 0.
    for (const auto& [typed, value] : { std::pair { "", 0 }, std::pair { " 30000 ", 30000 }, std::pair { "x", 0 } }) {
        view->ReadTimeout->setText(QString::fromLatin1(typed));
        EXPECT_EQ(view->ReadTimeoutMs(), value) << typed;
    }
}

TEST_F(EDocumentViewTest, TheChosenTypeReplacesTheExtensionBeforeTheWriterIsPicked)
{
    auto* view = Read(QByteArray(), Png(Picture()));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->HasPicture());
    QTemporaryDir folder;
    // Types 1, 2 and 3 force png, jpg and bmp, while 0 leaves the typed name in charge. Just the
    // last extension is replaced, so "c.x.png" with type 3 becomes "c.x.bmp"; "b" has none and
    // gets one added; "d.BMP" keeps its capitals and is still written as a bitmap.
    const struct
    {
        const char* Typed;
        int Type;
        const char* Written;
        const char* Format;
    } cases[] = {
        { "a.bmp", 1, "a.png", "png" },
        { "b", 2, "b.jpg", "jpeg" },
        { "c.x.png", 3, "c.x.bmp", "bmp" },
        { "d.BMP", 0, "d.BMP", "bmp" },
    };
    for (const auto& c : cases) {
        const QString written = view->SaveToFile(folder.filePath(QString::fromLatin1(c.Typed)), c.Type);
        EXPECT_EQ(written, folder.filePath(QString::fromLatin1(c.Written))) << c.Typed;
        // The written file is read back, so the format and size come from the result on disk and
        // not from the name the view returned.
        QImageReader reader(written);
        EXPECT_EQ(reader.format(), QByteArray(c.Format)) << c.Typed;
        EXPECT_EQ(reader.size(), Picture().size()) << c.Typed;
    }
    // A name of no picture type writes nothing.
    EXPECT_TRUE(view->SaveToFile(folder.filePath(QStringLiteral("e.txt")), 0).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("e.txt"))));
}

TEST_F(EDocumentViewTest, AStyleChangeRecoloursTheJPKAndRetintsThePicture)
{
    auto* view = Read(QByteArray(), Png(Picture()));
    ASSERT_NE(view, nullptr);
    QPalette dark = view->palette();
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::Text, QColor(220, 220, 220));
    view->setPalette(dark);
    EXPECT_EQ(view->FJPK->palette().color(QPalette::Base), QColor(30, 30, 30));
    // Black turns into the palette's text colour and white into its base colour: corner (0, 0) was
    // black and (5, 2) white in the test picture.
    EXPECT_EQ(view->Image->Image().pixelColor(0, 0), QColor(220, 220, 220));
    EXPECT_EQ(view->Image->Image().pixelColor(5, 2), QColor(30, 30, 30));
    // The master keeps its original black. Tinting works on a copy, so a later style change or a
    // save does not start from colours already altered.
    EXPECT_EQ(view->Master().pixelColor(0, 0), QColor(Qt::black));
}

} // namespace
