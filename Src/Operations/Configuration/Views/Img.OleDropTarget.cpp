/*
 * Turns what is dropped on one registered widget into a picture and hands it to a callback. The
 * event filter decides whether a drag may land and passes a drop to Drop, which tries a local
 * file, picture bytes, a ready image and last a web address. The first three deliver at once; an
 * address only starts a download that delivers from DownloadFinished, so that drop is accepted
 * before the picture is known to load. FReply marks the one download in progress, which a newer
 * download, the timer or the destructor ends through CancelDownload.
 */
#include "Img.OleDropTarget.h"

#include "Img.Processing.h"

#include <QBuffer>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QtEndian>
#include <QTimer>
#include <QWidget>

namespace {

// The clipboard name Qt gives a Windows device-independent bitmap.
const QString DibFormat = QStringLiteral("application/x-qt-windows-mime;value=\"DeviceIndependentBitmap\"");

// Also applied to redirect targets and to the final address of a download, so all of them keep to
// these two schemes.
bool IsWebUrl(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

// The formats that carry a picture file's bytes (or a bare bitmap).
QStringList PictureFormats(const QMimeData* data)
{
    QStringList formats;
    for (const QString& format : data->formats())
        if (format.startsWith(QLatin1String("image/")) || format == DibFormat)
            formats << format;
    return formats;
}

QString FirstLocalFile(const QMimeData* data)
{
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            return url.toLocalFile();
    return {};
}

QUrl FirstWebUrl(const QMimeData* data)
{
    for (const QUrl& url : data->urls())
        if (IsWebUrl(url))
            return url;
    return {};
}

// Works at any alignment; the caller must make sure that four bytes exist from the given offset.
quint32 ReadLE32(const QByteArray& bytes, int at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

} // namespace

TImageDropTarget::TImageDropTarget(TImageDropEvent onImageDrop, QObject* parent)
    : QObject(parent)
    , FOnImageDrop(std::move(onImageDrop))
    , FTimer(new QTimer(this))
{
    FTimer->setSingleShot(true);
    connect(FTimer, &QTimer::timeout, this, [this] { CancelDownload(); });
}

// The reply may belong to a manager set from outside and outlive this object, so it is cut off
// here.
TImageDropTarget::~TImageDropTarget()
{
    CancelDownload();
    Unregister();
}

void TImageDropTarget::RegisterTarget(QWidget* widget)
{
    // Registering the same widget again changes nothing; another one replaces it, and null only
    // unregisters.
    if (widget == FWidget)
        return;
    Unregister();
    if (!widget)
        return;
    FWidget = widget;
    widget->setAcceptDrops(true);
    widget->installEventFilter(this);
}

void TImageDropTarget::Unregister()
{
    if (FWidget) {
        FWidget->removeEventFilter(this);
        FWidget->setAcceptDrops(false);
    }
    FWidget = nullptr;
}

void TImageDropTarget::SetNetworkAccessManager(QNetworkAccessManager* manager)
{
    // Counts from the next download; a running one stays with the manager that started it.
    FManager = manager;
}

// Looks only at what kinds of data are offered and decodes nothing, since it runs on each drag
// move. An accepted drag can therefore still fail in Drop.
bool TImageDropTarget::CanAccept(const QMimeData* data)
{
    if (!data)
        return false;
    return !FirstLocalFile(data).isEmpty() || !PictureFormats(data).isEmpty() || data->hasImage()
        || FirstWebUrl(data).isValid();
}

// True means that a picture was delivered or a download started. A source that fails to load is
// passed over for the next one.
bool TImageDropTarget::Drop(const QMimeData* data)
{
    if (!data)
        return false;
    const QString file = FirstLocalFile(data);
    if (!file.isEmpty()) {
        QImage bitmap;
        if (Img::Processing::LoadPicture(bitmap, file))
            return Deliver(bitmap);
    }
    for (const QString& format : PictureFormats(data)) {
        QByteArray bytes = data->data(format);
        // A bitmap file starts with "BM". Data without that mark lack the file header and must be
        // wrapped before they can be loaded; a block too short to wrap comes back empty and is
        // skipped below.
        const bool bareBitmap = format == DibFormat
            || ((format == QLatin1String("image/bmp") || format == QLatin1String("image/x-bmp"))
                && !bytes.startsWith("BM"));
        if (bareBitmap)
            bytes = WrapDeviceIndependentBitmap(bytes);
        QBuffer stream(&bytes);
        QImage bitmap;
        if (!bytes.isEmpty() && Img::Processing::LoadPictureFromStream(bitmap, stream))
            return Deliver(bitmap);
    }
    if (data->hasImage()) {
        const QImage image = qvariant_cast<QImage>(data->imageData());
        if (!image.isNull()) {
            // Drawn over white like a loaded file.
            QByteArray png;
            QBuffer out(&png);
            QImage bitmap;
            if (Img::Processing::SavePNGToStream(image, out)) {
                QBuffer in(&png);
                if (Img::Processing::LoadPictureFromStream(bitmap, in))
                    return Deliver(bitmap);
            }
        }
    }
    const QUrl url = FirstWebUrl(data);
    if (url.isValid()) {
        StartDownload(url);
        return true;
    }
    return false;
}

QByteArray TImageDropTarget::WrapDeviceIndependentBitmap(const QByteArray& dib)
{
    constexpr int InfoHeaderSize = 40;
    // The last field read below ends at byte 36, so this check covers all the reads.
    if (dib.size() < InfoHeaderSize)
        return {};
    const quint32 headerSize = ReadLE32(dib, 0);
    const quint16 bitsPerPixel = qFromLittleEndian<quint16>(dib.constData() + 14);
    const quint32 compression = ReadLE32(dib, 16);
    const quint32 coloursUsed = ReadLE32(dib, 32);
    constexpr quint32 BitFields = 3;
    quint64 tableSize = 0;
    // The bytes between the info header and the pixels: three 4-byte masks for bit fields,
    // otherwise 4 bytes per colour. With a 40-byte header and no colour count, 8 bits per pixel
    // give 4 << 8 = 1024 and pixels at 14 + 40 + 1024 = 1078, while 24 bits give no table and
    // pixels at 54. The shift is reached only for depths up to 8.
    if (compression == BitFields)
        tableSize = 12;
    else if (bitsPerPixel > 8)
        tableSize = 4ULL * coloursUsed;
    else
        tableSize = coloursUsed != 0 ? 4ULL * coloursUsed : 4ULL << bitsPerPixel;
    // The 14-byte file header holds the mark, the file size at offset 2 and the pixel position at
    // offset 10; the bytes between them stay zero.
    QByteArray file(14, '\0');
    file[0] = 'B';
    file[1] = 'M';
    qToLittleEndian<quint32>(quint32(dib.size() + 14), file.data() + 2);
    qToLittleEndian<quint32>(quint32(quint64(headerSize) + tableSize + 14), file.data() + 10);
    return file + dib;
}

// A null picture does not reach the callback; without a callback the result is still true.
bool TImageDropTarget::Deliver(const QImage& bitmap)
{
    if (bitmap.isNull())
        return false;
    if (FOnImageDrop)
        FOnImageDrop(bitmap);
    return true;
}

void TImageDropTarget::StartDownload(const QUrl& url)
{
    CancelDownload();
    QNetworkAccessManager* manager = FManager;
    if (!manager) {
        // Made on first need and kept for later downloads; this object is its parent and deletes
        // it.
        if (!FOwnManager)
            FOwnManager = new QNetworkAccessManager(this);
        manager = FOwnManager;
    }
    QNetworkRequest request(url);
    // Each redirect is checked here: http(s) only, and at most five.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(MaxRedirects);
    QNetworkReply* reply = manager->get(request);
    FReply = reply;
    // Qt holds the redirect back until redirectAllowed is emitted, so a target that is not a web
    // address is never requested.
    connect(reply, &QNetworkReply::redirected, reply, [reply](const QUrl& target) {
        if (IsWebUrl(target))
            Q_EMIT reply->redirectAllowed();
        else
            reply->abort();
    });
    // An announced length over the limit ends the transfer early.
    connect(reply, &QNetworkReply::metaDataChanged, reply, [this, reply] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > FMaxBytes)
            reply->abort();
    });
    // The length may be missing from the reply, so the bytes are also counted as they arrive.
    connect(reply, &QNetworkReply::downloadProgress, reply, [this, reply](qint64 received, qint64) {
        if (received > FMaxBytes)
            reply->abort();
    });
    // This connection alone has this object as its receiver, so disconnect(this) in CancelDownload
    // cuts it and leaves the others.
    connect(reply, &QNetworkReply::finished, this, [this, reply] { DownloadFinished(reply); });
    // The limit spans the whole download, redirects included; arriving data do not restart it.
    FTimer->start(FTimeoutMs);
}

void TImageDropTarget::CancelDownload()
{
    FTimer->stop();
    if (QNetworkReply* reply = FReply) {
        // Forgotten and disconnected before the abort, because abort emits finished and would
        // otherwise run DownloadFinished from inside this call.
        FReply = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

void TImageDropTarget::DownloadFinished(QNetworkReply* reply)
{
    reply->deleteLater();
    // Only the current download may deliver; any other reply is just deleted.
    if (reply != FReply)
        return;
    FReply = nullptr;
    FTimer->stop();
    // Downloads aborted for size or redirect arrive here with an error and end without a callback.
    // The address tested is the one reached after redirects.
    if (reply->error() != QNetworkReply::NoError || !IsWebUrl(reply->url()))
        return;
    QByteArray bytes = reply->readAll();
    if (bytes.size() > FMaxBytes)
        return;
    QBuffer stream(&bytes);
    QImage bitmap;
    if (Img::Processing::LoadPictureFromStream(bitmap, stream))
        Deliver(bitmap);
}

bool TImageDropTarget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != FWidget)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both events.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (CanAccept(drag->mimeData()) && (drag->possibleActions() & Qt::CopyAction)) {
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
        } else {
            drag->ignore();
        }
        // True keeps the event from the widget's own handlers, for refused drags as well.
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (Drop(drop->mimeData())) {
            // The action is reported back to the drag's source; a move could make it remove the
            // original.
            drop->setDropAction(Qt::CopyAction);
            drop->accept();
        } else {
            drop->setDropAction(Qt::IgnoreAction);
            drop->ignore();
        }
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}
