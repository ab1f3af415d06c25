#pragma once

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>

class QMimeData;
class QNetworkAccessManager;
class QNetworkReply;
class QTimer;
class QWidget;

// Pictures dragged onto a widget: the first local file, raw picture bytes
// (a bare device-independent bitmap is given its file header), an image
// the source hands over, or an http(s) link, fetched into memory. Whatever
// was dropped reaches the owner as one RGB888 picture; a drop that yields
// none raises no event.
class TImageDropTarget : public QObject
{
    Q_OBJECT
public:
    using TImageDropEvent = std::function<void(const QImage& bitmap)>;

    // Limits of a fetched link.
    static constexpr int MaxRedirects = 5;
    static constexpr qint64 MaxDownloadBytes = 20LL * 1024 * 1024;
    static constexpr int DownloadTimeoutMs = 15000;

    explicit TImageDropTarget(TImageDropEvent onImageDrop, QObject* parent = nullptr);
    ~TImageDropTarget() override;

    // Takes the widget's drag and drop; a target on another widget leaves
    // it first. Registering twice on the same widget changes nothing.
    void RegisterTarget(QWidget* widget);
    void Unregister();
    bool Registered() const { return !FWidget.isNull(); }

    // Fetches links through this manager (not owned); by default one of
    // the target's own.
    void SetNetworkAccessManager(QNetworkAccessManager* manager);
    void SetDownloadTimeout(int milliseconds) { FTimeoutMs = milliseconds; }
    void SetDownloadLimit(qint64 bytes) { FMaxBytes = bytes; }

    // True when the data offers a source the drop can use.
    static bool CanAccept(const QMimeData* data);
    // Tries the sources in order: true when a picture was delivered or a
    // link is being fetched; false when nothing came of the drop.
    bool Drop(const QMimeData* data);
    // True while a link is being fetched.
    bool Downloading() const { return !FReply.isNull(); }

    // A bare device-independent bitmap (information header, colour table,
    // pixels) as a BMP file; empty when it is shorter than its header.
    static QByteArray WrapDeviceIndependentBitmap(const QByteArray& dib);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Deliver(const QImage& bitmap);
    void StartDownload(const QUrl& url);
    void CancelDownload();
    void DownloadFinished(QNetworkReply* reply);

    TImageDropEvent FOnImageDrop;
    QPointer<QWidget> FWidget;
    QPointer<QNetworkAccessManager> FManager;
    QNetworkAccessManager* FOwnManager = nullptr;
    QPointer<QNetworkReply> FReply;
    QTimer* FTimer = nullptr;
    int FTimeoutMs = DownloadTimeoutMs;
    qint64 FMaxBytes = MaxDownloadBytes;
};
