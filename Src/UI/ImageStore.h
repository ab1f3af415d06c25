#pragma once

#include <QHash>
#include <QIcon>
#include <QPixmap>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QAbstractButton;
class QAction;

// One named icon set: the same names in the same order in every set, each a
// picture among the program's resources.
class TIconCollection
{
public:
    TIconCollection(QString name, QString resourceFolder);

    const QString& Name() const { return FName; }
    // Position of the name in the set; -1 for a name the set does not hold.
    int IndexOf(const QString& iconName) const;
    // The resource path of the picture; empty for an unknown name.
    QString FileName(const QString& iconName) const;

private:
    QString FName;
    QString FResourceFolder;
};

// An image list of a fixed purpose: every icon of its collection, by name
// and in collection order, rendered at the list's size. Buttons and actions
// given their icon through the list follow it when the set or the size
// changes.
class TImageList
{
public:
    TImageList(QString name, QSize designSize, QSize smallSize);
    TImageList(const TImageList&) = delete;
    TImageList& operator=(const TImageList&) = delete;

    const QString& Name() const { return FName; }
    QSize Size() const { return FSize; }
    int Width() const { return FSize.width(); }
    int Height() const { return FSize.height(); }
    QSize DesignSize() const { return FDesignSize; }
    QSize SmallSize() const { return FSmallSize; }
    const TIconCollection* Collection() const { return FCollection; }

    int Count() const;
    int IndexOf(const QString& iconName) const;
    QString NameOf(int index) const;

    // The picture at the list's size; null for an unknown name or an empty
    // list.
    QPixmap Pixmap(const QString& iconName) const;
    QIcon Icon(const QString& iconName) const;

    // Gives the control the icon and, for a button, the list's icon size, and
    // keeps them current until the control is destroyed.
    void AssignIcon(QAbstractButton* button, const QString& iconName);
    void AssignIcon(QAction* action, const QString& iconName);

private:
    friend class TImageStore;

    struct TBinding
    {
        QPointer<QObject> Control;
        QString IconName;
    };

    void SetCollection(const TIconCollection* collection);
    void SetSize(QSize size);
    void Bind(QObject* control, const QString& iconName);
    void Apply(const TBinding& binding) const;
    void Refresh();

    QString FName;
    QSize FDesignSize;
    QSize FSmallSize;
    QSize FSize;
    const TIconCollection* FCollection = nullptr;
    std::vector<TBinding> FBindings;
    mutable QHash<QString, QPixmap> FCache;
};

// The program's icons: two named sets (full and simplified, the same names)
// and four image lists whose set and size the user chooses. The program
// creates the one store before its main window; without a store, buttons
// show text only.
class TImageStore
{
public:
    TImageStore();
    ~TImageStore();
    TImageStore(const TImageStore&) = delete;
    TImageStore& operator=(const TImageStore&) = delete;

    const TIconCollection& ImageCollection() const { return FImageCollection; }
    const TIconCollection& SimpleCollection() const { return FSimpleCollection; }

    TImageList& ButtonImages() { return FButtonImages; }
    TImageList& ToolbarImages() { return FToolbarImages; }
    TImageList& MenuImages() { return FMenuImages; }
    TImageList& RecorderImages() { return FRecorderImages; }

    // Puts every list on the simplified or the full set; a list already on
    // that set is left alone.
    void ApplyIconStyle(bool useSimple);
    // Gives every list its small or its design size; when any list changed,
    // the icon-size listeners are called, the last registered first.
    void ApplyIconSize(bool small);

private:
    TIconCollection FImageCollection;
    TIconCollection FSimpleCollection;
    TImageList FButtonImages;
    TImageList FToolbarImages;
    TImageList FMenuImages;
    TImageList FRecorderImages;
};

namespace ImageStore {

// The store, or null while the program has none.
TImageStore* Store();

// The names of the program's icons, in collection order.
const QStringList& IconNames();

using TIconSizeListener = std::function<void()>;
using TIconSizeListenerId = quint64;

// A procedure called after the icon size changed; removed by its id, or when
// the owner is destroyed.
TIconSizeListenerId AddIconSizeListener(TIconSizeListener listener);
TIconSizeListenerId AddIconSizeListener(QObject* owner, TIconSizeListener listener);
void RemoveIconSizeListener(TIconSizeListenerId id);

// The button's picture from the store's button images; nothing without a
// store, so the button shows its text only.
void AssignButtonIcon(QAbstractButton* button, const QString& iconName);

} // namespace ImageStore
