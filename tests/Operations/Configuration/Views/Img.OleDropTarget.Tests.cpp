/*
 * Drops files, links, picture bytes and image data on a TImageDropTarget and checks which of them
 * arrive as pictures. The fixture's callback collects each delivered picture in Dropped, so a test
 * compares the result of Drop() with what that list holds. Local data is delivered before Drop()
 * returns, while a link is only accepted there and fetched later, so link tests run the event loop
 * until the fetch ends. The fetches go to a small HTTP server on loopback that plays scripted
 * answers.
 */
#include "Img.OleDropTarget.h"

#include "Img.Processing.h"
#include "TestWait.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QDropEvent>
#include <QFile>
#include <QHostAddress>
#include <QMap>
#include <QMimeData>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <QtEndian>

#include <memory>

namespace {

// Gives the picture as the bytes of a file in the named format. The buffer needs no open() here,
// since saving opens a closed device for writing.
QByteArray Encoded(const QImage& picture, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    picture.save(&buffer, format);
    return bytes;
}

// The pictures differ only in size, so the tests tell them apart by width and height.
QImage Picture(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB888);
    picture.fill(Qt::red);
    return picture;
}

// An HTTP server on loopback answering each path with a scripted response;
// a path without one is never answered.
class THttpStub : public QTcpServer
{
public:
    THttpStub()
    {
        // No port is given, so the system picks a free one and Url() has to ask for it.
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection()) {
                // The socket is the context object, so the handler goes away together with its
                // connection.
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    // The request may come in pieces. Peeking leaves the bytes in place, so the
                    // next signal sees the whole request again from its start, until the blank
                    // line that ends the header has arrived.
                    const QByteArray request = socket->peek(socket->bytesAvailable());
                    if (!request.contains("\r\n\r\n"))
                        return;
                    // The second word of the request line is the path: "GET /logo.png HTTP/1.1"
                    // gives "/logo.png".
                    const QByteArray path = request.split(' ').value(1);
                    if (Responses.contains(path))
                        socket->write(Responses.value(path));
                    // Takes the answered request out of the socket; left there, it would be found
                    // and answered again if more bytes came in.
                    socket->readAll();
                });
            }
        });
    }

    QUrl Url(const char* path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(QLatin1String(path)));
    }

    // The length is that of the body given, so the client knows where the answer ends without
    // waiting for the connection to close.
    static QByteArray Ok(const QByteArray& body)
    {
        return "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: " + QByteArray::number(body.size())
            + "\r\nConnection: close\r\n\r\n" + body;
    }
    static QByteArray Redirect(const QByteArray& location)
    {
        return "HTTP/1.1 302 Found\r\nLocation: " + location + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    }

    // Keyed by path with the leading slash; the value is the whole response, header included. Fill
    // it before the link is dropped, as the lookup happens when the request arrives.
    QMap<QByteArray, QByteArray> Responses;
};

class ImageDropTargetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Keeps a proxy configured on the test machine from taking the loopback requests.
        Manager.setProxy(QNetworkProxy::NoProxy);
        Target = std::make_unique<TImageDropTarget>([this](const QImage& bitmap) { Dropped << bitmap; });
        Target->SetNetworkAccessManager(&Manager);
    }

    QString WriteFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = Folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // The file is closed as this function returns, so its bytes are on disk before the caller
        // uses the path.
        return path;
    }

    // Drops the link and waits until its fetch has ended.
    void DropUrl(const QUrl& url)
    {
        QMimeData data;
        data.setUrls({ url });
        // True means only that the link was accepted. A fetch that fails later still passes here,
        // and the caller sees the failure as an empty Dropped.
        EXPECT_TRUE(Target->Drop(&data));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !Target->Downloading(); }, TestWait::DeadlockGuardMs))
            << "the fetch did not end";
        // Runs what the end of the fetch may have left in the event queue, so that Dropped is
        // final when the caller looks at it.
        QCoreApplication::processEvents();
    }

    QTemporaryDir Folder;
    // Declared before Target and therefore destroyed after it: the target works with this
    // manager's address.
    QNetworkAccessManager Manager;
    std::unique_ptr<TImageDropTarget> Target;
    QList<QImage> Dropped;
};

TEST_F(ImageDropTargetTest, LocalFilesBytesAndImages)
{
    const QString first = WriteFile(QStringLiteral("first.png"), Encoded(Picture(3, 2), "PNG"));
    const QString second = WriteFile(QStringLiteral("second.png"), Encoded(Picture(5, 5), "PNG"));
    const QString text = WriteFile(QStringLiteral("notes.txt"), "just text");
    struct TCase
    {
        const char* Name;
        std::function<void(QMimeData&)> Fill;
        bool Accepted;
        // A default QSize is -1 x -1 and counts as empty, so cases written with {} expect no
        // picture.
        QSize Size; // of the picture delivered; empty for none
    };
    const TCase cases[] = {
        { "several files: the first",
            [&](QMimeData& d) {
                d.setUrls({ QUrl::fromLocalFile(first), QUrl::fromLocalFile(second) });
            },
            true, QSize(3, 2) },
        { "a text file", [&](QMimeData& d) { d.setUrls({ QUrl::fromLocalFile(text) }); }, false, {} },
        { "picture bytes", [](QMimeData& d) { d.setData(QStringLiteral("image/png"), Encoded(Picture(4, 1), "PNG")); },
            true, QSize(4, 1) },
        { "bytes that are no picture", [](QMimeData& d) { d.setData(QStringLiteral("image/png"), "garbage"); }, false,
            {} },
        { "image data", [](QMimeData& d) { d.setImageData(Picture(2, 7)); }, true, QSize(2, 7) },
        { "a bare bitmap",
            [](QMimeData& d) { d.setData(QStringLiteral("image/bmp"), Encoded(Picture(6, 3), "BMP").mid(14)); }, true,
            QSize(6, 3) },
        { "plain text", [](QMimeData& d) { d.setText(QStringLiteral("hello")); }, false, {} },
        { "a link that is not http(s)",
            [](QMimeData& d) { d.setUrls({ QUrl(QStringLiteral("ftp://127.0.0.1/x.png")) }); }, false, {} },
    };
    for (const TCase& c : cases) {
        Dropped.clear();
        QMimeData data;
        c.Fill(data);
        EXPECT_EQ(Target->Drop(&data), c.Accepted) << c.Name;
        // Has to stop the test on a mismatch, or the checks below could look at a picture from the
        // wrong case.
        ASSERT_EQ(Dropped.size(), c.Size.isEmpty() ? 0 : 1) << c.Name;
        if (!Dropped.isEmpty()) {
            EXPECT_EQ(Dropped.first().size(), c.Size) << c.Name;
            // The sources decode to various pixel formats; the target has to hand over one format
            // for all of them.
            EXPECT_EQ(Dropped.first().format(), QImage::Format_RGB888) << c.Name;
        }
    }
}

TEST_F(ImageDropTargetTest, BareBitmapHeaderArithmetic)
{
    // Information header: size 40, bits per pixel at 14, compression at 16,
    // colours used at 32.
    const auto dib = [](quint16 bits, quint32 compression, quint32 coloursUsed) {
        QByteArray header(40, '\0');
        qToLittleEndian<quint32>(40, header.data());
        qToLittleEndian<quint16>(bits, header.data() + 14);
        qToLittleEndian<quint32>(compression, header.data() + 16);
        qToLittleEndian<quint32>(coloursUsed, header.data() + 32);
        return header + QByteArray(60, '\0');
    };
    struct TCase
    {
        const char* Name;
        QByteArray Dib;
        quint32 PixelOffset;
    };
    // The pixels follow a file header of 14 bytes, the information header of 40 and the colour
    // table, at 4 bytes an entry: 256 entries make 1024 bytes, so the first offset is 1078. With
    // bit fields (compression 3), three masks of 4 bytes take the table's place.
    const TCase cases[] = {
        { "8 bits, colours used 0: 256 entries", dib(8, 0, 0), 14 + 40 + 1024 },
        { "8 bits, 3 colours used", dib(8, 0, 3), 14 + 40 + 12 },
        { "24 bits: no table", dib(24, 0, 0), 14 + 40 },
        { "32 bits with bit fields: three masks", dib(32, 3, 0), 14 + 40 + 12 },
        { "1 bit: two entries", dib(1, 0, 0), 14 + 40 + 8 },
    };
    for (const TCase& c : cases) {
        const QByteArray file = TImageDropTarget::WrapDeviceIndependentBitmap(c.Dib);
        ASSERT_EQ(file.size(), c.Dib.size() + 14) << c.Name;
        EXPECT_TRUE(file.startsWith("BM")) << c.Name;
        // The file header is little-endian: the signature "BM", the file size at 2, reserved zeros
        // at 6 and the pixel offset at 10.
        EXPECT_EQ(qFromLittleEndian<quint32>(file.constData() + 2), quint32(file.size())) << c.Name;
        EXPECT_EQ(qFromLittleEndian<quint32>(file.constData() + 6), 0u) << c.Name;
        EXPECT_EQ(qFromLittleEndian<quint32>(file.constData() + 10), c.PixelOffset) << c.Name;
    }
    // One byte less than the information header: there are not enough fields to read, and the
    // result is empty.
    EXPECT_TRUE(TImageDropTarget::WrapDeviceIndependentBitmap(QByteArray(39, '\0')).isEmpty());
}

TEST_F(ImageDropTargetTest, LinksAreFetchedOnLoopbackWithinTheLimits)
{
    THttpStub server;
    const QByteArray png = Encoded(Picture(8, 4), "PNG");
    server.Responses["/logo.png"] = THttpStub::Ok(png);
    server.Responses["/moved"] = THttpStub::Redirect(server.Url("/logo.png").toEncoded());
    server.Responses["/to-file"] = THttpStub::Redirect("file:///etc/hostname");
    server.Responses["/big.png"] = THttpStub::Ok(QByteArray(4096, 'x'));
    // /loop0 to /loop6 each lead to the next path and /loop7 holds a good picture, so seven
    // redirects in a row are the one reason for this case to fail.
    for (int i = 0; i < 7; ++i)
        server.Responses["/loop" + QByteArray::number(i)]
            = THttpStub::Redirect(server.Url("/loop").toEncoded() + QByteArray::number(i + 1));
    server.Responses["/loop7"] = THttpStub::Ok(png);
    // The 8 x 4 picture fits well within 2048 bytes, while /big.png with 4096 does not.
    Target->SetDownloadLimit(2048);
    // Ends the fetch of /never, which the server leaves unanswered; the other cases have to finish
    // within this time.
    Target->SetDownloadTimeout(300);

    struct TCase
    {
        const char* Name;
        const char* Path;
        bool Delivered;
    };
    const TCase cases[] = {
        { "a picture", "/logo.png", true },
        { "redirected to a picture", "/moved", true },
        { "redirected to a file", "/to-file", false },
        { "too large", "/big.png", false },
        { "too slow", "/never", false },
        { "too many redirects", "/loop0", false },
    };
    for (const TCase& c : cases) {
        Dropped.clear();
        DropUrl(server.Url(c.Path));
        // Stops the test on a mismatch, since first() must not be called on an empty list.
        ASSERT_EQ(Dropped.size(), c.Delivered ? 1 : 0) << c.Name;
        if (c.Delivered)
            EXPECT_EQ(Dropped.first().size(), QSize(8, 4)) << c.Name;
    }
}

TEST_F(ImageDropTargetTest, ANewerDropCancelsTheRunningFetch)
{
    THttpStub server;
    server.Responses["/logo.png"] = THttpStub::Ok(Encoded(Picture(8, 4), "PNG"));
    QMimeData slow;
    slow.setUrls({ server.Url("/never") });
    ASSERT_TRUE(Target->Drop(&slow));
    QMimeData bytes;
    bytes.setData(QStringLiteral("image/png"), Encoded(Picture(1, 1), "PNG"));
    // The 1 x 1 picture is delivered at once, although the fetch of /never is still open.
    ASSERT_TRUE(Target->Drop(&bytes));
    DropUrl(server.Url("/logo.png"));
    // The two pictures are the 1 x 1 bytes and the fetched logo; the cancelled link adds nothing.
    ASSERT_EQ(Dropped.size(), 2);
    EXPECT_EQ(Dropped.last().size(), QSize(8, 4));
}

TEST_F(ImageDropTargetTest, DragAndDropEventsOnTheWidget)
{
    QWidget widget;
    QWidget other;
    Target->RegisterTarget(&widget);
    // Registering the same widget twice has to change nothing; the single picture counted after
    // the drop below shows that it is not handled twice.
    Target->RegisterTarget(&widget);
    EXPECT_TRUE(widget.acceptDrops());
    QMimeData data;
    data.setImageData(Picture(2, 2));
    QDragEnterEvent enter(QPoint(1, 1), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &enter);
    EXPECT_TRUE(enter.isAccepted());
    // Moving was offered too, but the target has to settle on a copy, so that the source keeps its
    // data.
    EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
    QDropEvent drop(QPointF(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(Dropped.size(), 1);

    QMimeData text;
    text.setText(QStringLiteral("no picture"));
    QDragEnterEvent refused(QPoint(1, 1), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &refused);
    EXPECT_FALSE(refused.isAccepted());

    // A target serves one widget at a time, so registering another one has to release the first.
    Target->RegisterTarget(&other);
    EXPECT_FALSE(widget.acceptDrops());
    EXPECT_TRUE(other.acceptDrops());
    Target->Unregister();
    EXPECT_FALSE(Target->Registered());
}

} // namespace
