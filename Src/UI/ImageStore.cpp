/*
 * Turns named SVG resources into pixmaps at a chosen size and keeps the buttons and actions that
 * show them current. A control is bound to an icon name in a list, and the list asks its
 * collection for the resource path, renders the picture once and caches it under the name.
 * Changing a list's set or size empties that cache and gives the bound controls their icons again.
 * The store owns the two sets and the four lists and publishes itself through a static pointer,
 * which the free functions read at each call. The size listeners live outside the store, so they
 * can be registered before one exists.
 */
#include "ImageStore.h"

#include "UI.Listeners.h"

#include <QAbstractButton>
#include <QAction>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <array>

namespace {

// The names of the program's icons, the same in both sets, in set order.
constexpr std::array IconNameList = {
    "dropimagehere",
    "fiscalprinterabout",
    "fiscalprinterbarcode",
    "fiscalprinterbold",
    "fiscalprintercancel",
    "fiscalprintercanceltransaction",
    "fiscalprintercenteralign",
    "fiscalprinterchecknow",
    "fiscalprintercleardatabase",
    "fiscalprinterclone",
    "fiscalprintercompactdisc",
    "fiscalprinterconnected",
    "fiscalprintercopy",
    "fiscalprinterdatabase",
    "fiscalprinterdatabasetest",
    "fiscalprinterdelete",
    "fiscalprinterdeposits",
    "fiscalprinterdetect",
    "fiscalprinterdiagnostics",
    "fiscalprinterdisconnected",
    "fiscalprinterdoubleheight",
    "fiscalprinterdoublewidth",
    "fiscalprintereject",
    "fiscalprinteremptyline",
    "fiscalprinterenglish",
    "fiscalprinterenlarged",
    "fiscalprinterexample",
    "fiscalprinterexit",
    "fiscalprinterexport",
    "fiscalprinterfavourite",
    "fiscalprinterfavouritecancelled",
    "fiscalprinterfavouritechecked",
    "fiscalprinterfont2",
    "fiscalprintergraphics",
    "fiscalprinterheight2x",
    "fiscalprinterheight4x",
    "fiscalprinterimport",
    "fiscalprinterinsertafter",
    "fiscalprinterinsertbefore",
    "fiscalprinterinsertrecord",
    "fiscalprinterinverse",
    "fiscalprinterinvoice",
    "fiscalprinterlanguage",
    "fiscalprinterleftalign",
    "fiscalprinterload",
    "fiscalprinterlogclear",
    "fiscalprinterlogpurge",
    "fiscalprinterlogsend",
    "fiscalprinterlogshow",
    "fiscalprintermanual",
    "fiscalprintermodify",
    "fiscalprintermovedown",
    "fiscalprintermoveup",
    "fiscalprinternew",
    "fiscalprinternext",
    "fiscalprinterok",
    "fiscalprinteropen",
    "fiscalprinteropendrawer",
    "fiscalprinteroptions",
    "fiscalprinterpaste",
    "fiscalprinterpause",
    "fiscalprinterplay",
    "fiscalprinterplaylist",
    "fiscalprinterplaylistcancelled",
    "fiscalprinterplaylistchecked",
    "fiscalprinterplayloop",
    "fiscalprinterplayloopcancelled",
    "fiscalprinterplayloopchecked",
    "fiscalprinterpolish",
    "fiscalprinterprev",
    "fiscalprinterpreview",
    "fiscalprinterprotocolo",
    "fiscalprinterprotocoloz",
    "fiscalprinterprotocolxml",
    "fiscalprinterqrcode",
    "fiscalprinterread",
    "fiscalprinterreceipt",
    "fiscalprinterreceiptaddline",
    "fiscalprinterreceiptgenerator",
    "fiscalprinterreceiptpharmacy",
    "fiscalprinterreceiptrecalc",
    "fiscalprinterreceiptremoveline",
    "fiscalprinterreconnect",
    "fiscalprinterrecord",
    "fiscalprinterremove",
    "fiscalprinterremoverecord",
    "fiscalprinterrepeat",
    "fiscalprinterrepeatline",
    "fiscalprinterrepeatlinecancelled",
    "fiscalprinterrepeatlinechecked",
    "fiscalprinterrepeatplaylist",
    "fiscalprinterrepeatplaylistcancelled",
    "fiscalprinterrepeatplaylistchecked",
    "fiscalprinterreportdaily",
    "fiscalprinterreportdailydate",
    "fiscalprinterrightalign",
    "fiscalprintersave",
    "fiscalprinterselectall",
    "fiscalprinterselectcolumns",
    "fiscalprinterselectnone",
    "fiscalprinterselectport",
    "fiscalprinterselectprotocol",
    "fiscalprintersend",
    "fiscalprintersetdefaults",
    "fiscalprintersetdelays",
    "fiscalprintersettings",
    "fiscalprintersetup",
    "fiscalprintershuffle",
    "fiscalprintershufflecancelled",
    "fiscalprintershufflechecked",
    "fiscalprintersmallfont",
    "fiscalprinterstop",
    "fiscalprintertcpipportadd",
    "fiscalprintertcpipportremove",
    "fiscalprintertools",
    "fiscalprinterunderline",
    "fiscalprinterwidth2x",
    "fiscalprinterwidth4x",
    "fiscalprinterwindowcascade",
    "fiscalprinterwindowcloseall",
    "fiscalprinterwindowtilehorizontal",
    "fiscalprinterwindowtilevertical",
    "fiscalprinterwizard",
    "fiscalprinterwrite",
    "fiscalprinterzerocash",
    // Added after the others, so that their indexes stay.
    "fiscalprinterno",
};

// Returned by reference, so that the store's constructor and destructor can assign the pointer
// through it.
TImageStore*& Instance()
{
    static TImageStore* instance = nullptr;
    return instance;
}

// Built on first use, so registration does not depend on the order in which static objects are
// initialised.
UI::Listeners::TListenerList<>& Listeners()
{
    static UI::Listeners::TListenerList<> list;
    return list;
}

qreal DevicePixelRatio()
{
    // The cast gives null when there is no application object or it is not a GUI one; the ratio is
    // then 1.0 and qGuiApp is not touched.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? qGuiApp->devicePixelRatio() : 1.0;
}

} // namespace

TIconCollection::TIconCollection(QString name, QString resourceFolder)
    : FName(std::move(name))
    , FResourceFolder(std::move(resourceFolder))
{
}

int TIconCollection::IndexOf(const QString& iconName) const
{
    // The match is exact, including case. Both sets share one name list, so the position is the
    // same whichever set is asked.
    return ImageStore::IconNames().indexOf(iconName);
}

QString TIconCollection::FileName(const QString& iconName) const
{
    // Without this check an unknown name would yield a path to a picture that is not in the set;
    // the empty result is what makes Pixmap stop early. In the full set "fiscalprinterok" gives
    // ":/icons/full/fiscalprinterok.svg".
    if (IndexOf(iconName) < 0)
        return {};
    return FResourceFolder + QLatin1Char('/') + iconName + QStringLiteral(".svg");
}

TImageList::TImageList(QString name, QSize designSize, QSize smallSize)
    : FName(std::move(name))
    , FDesignSize(designSize)
    , FSmallSize(smallSize)
    , FSize(designSize)
{
}

int TImageList::Count() const
{
    // The count is 0 until a collection is set, which also makes NameOf return an empty string for
    // any index.
    return FCollection ? int(ImageStore::IconNames().size()) : 0;
}

int TImageList::IndexOf(const QString& iconName) const
{
    return FCollection ? FCollection->IndexOf(iconName) : -1;
}

QString TImageList::NameOf(int index) const
{
    // The range is tested before at(), which must not be given an index outside the list. The -1
    // that IndexOf returns for an unknown name therefore gives an empty string here.
    return index >= 0 && index < Count() ? ImageStore::IconNames().at(index) : QString();
}

QPixmap TImageList::Pixmap(const QString& iconName) const
{
    if (!FCollection || FSize.isEmpty())
        return {};
    // The key is the name alone, so an entry is valid just for the current set and size; whatever
    // changes either must go through Refresh. Failed lookups are not stored and are tried again on
    // the next call.
    const auto cached = FCache.constFind(iconName);
    if (cached != FCache.constEnd())
        return cached.value();
    const QString fileName = FCollection->FileName(iconName);
    if (fileName.isEmpty())
        return {};
    QSvgRenderer renderer(fileName);
    if (!renderer.isValid())
        return {};
    const qreal ratio = DevicePixelRatio();
    // The image is made in device pixels: a 32x32 list at ratio 1.5 renders 48x48 pixels, and the
    // ratio set on the pixmap below makes it take up 32x32 again when drawn.
    QImage image(FSize * ratio, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined content, so the parts the picture does not cover must be cleared
    // first.
    image.fill(Qt::transparent);
    {
        // The picture keeps its proportions, centred in the list's square.
        QSizeF picture = renderer.defaultSize();
        // A picture without a size of its own has no proportions to keep, so it takes those of the
        // list.
        if (picture.isEmpty())
            picture = FSize;
        // A 24x12 picture in a 48x48 image grows to 48x24 and is placed at (0, 12), leaving equal
        // bands above and below.
        picture.scale(QSizeF(image.size()), Qt::KeepAspectRatio);
        const QRectF target(
            QPointF((image.width() - picture.width()) / 2, (image.height() - picture.height()) / 2), picture);
        // The enclosing block ends the painter before the image is converted to a pixmap.
        QPainter painter(&image);
        renderer.render(&painter, target);
    }
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(ratio);
    FCache.insert(iconName, pixmap);
    return pixmap;
}

QIcon TImageList::Icon(const QString& iconName) const
{
    const QPixmap pixmap = Pixmap(iconName);
    return pixmap.isNull() ? QIcon() : QIcon(pixmap);
}

void TImageList::AssignIcon(QAbstractButton* button, const QString& iconName)
{
    Bind(button, iconName);
}

void TImageList::AssignIcon(QAction* action, const QString& iconName)
{
    Bind(action, iconName);
}

void TImageList::Bind(QObject* control, const QString& iconName)
{
    if (!control)
        return;
    // Removing the control's earlier entry keeps one binding per control in this list, so a
    // refresh cannot put back an icon name that was since replaced. Entries of destroyed controls
    // go at the same time.
    std::erase_if(FBindings, [&](const TBinding& b) { return !b.Control || b.Control == control; });
    // The binding is kept even when the name has no picture; the control then gets a null icon,
    // and the name is tried again at the next refresh.
    FBindings.push_back({ control, iconName });
    Apply(FBindings.back());
}

void TImageList::Apply(const TBinding& binding) const
{
    // A destroyed control reads as null, fails both casts and is skipped. An action has no icon
    // size of its own, so just its icon is set.
    if (auto* button = qobject_cast<QAbstractButton*>(binding.Control)) {
        button->setIcon(Icon(binding.IconName));
        button->setIconSize(FSize);
    } else if (auto* action = qobject_cast<QAction*>(binding.Control)) {
        action->setIcon(Icon(binding.IconName));
    }
}

void TImageList::SetCollection(const TIconCollection* collection)
{
    // The pointer is not owned, so the collection must outlive its use by the list; in the store
    // both are members of the same object.
    FCollection = collection;
    Refresh();
}

void TImageList::SetSize(QSize size)
{
    FSize = size;
    Refresh();
}

void TImageList::Refresh()
{
    // The cache must be emptied before the bindings are applied, because Apply fetches through
    // Pixmap and would otherwise hand out the pictures of the old set or size.
    FCache.clear();
    std::erase_if(FBindings, [](const TBinding& b) { return !b.Control; });
    for (const TBinding& binding : FBindings)
        Apply(binding);
}

TImageStore::TImageStore()
    : FImageCollection(QStringLiteral("ImageCollection"), QStringLiteral(":/icons/full"))
    , FSimpleCollection(QStringLiteral("SimpleCollection"), QStringLiteral(":/icons/simple"))
    , FButtonImages(QStringLiteral("ButtonImages"), QSize(32, 32), QSize(22, 22))
    , FToolbarImages(QStringLiteral("ToolbarImages"), QSize(48, 48), QSize(32, 32))
    , FMenuImages(QStringLiteral("MenuImages"), QSize(48, 48), QSize(32, 32))
    , FRecorderImages(QStringLiteral("RecorderImages"), QSize(40, 40), QSize(28, 28))
{
    // The field is set directly instead of through SetCollection: no control is bound yet, so
    // there is nothing to refresh.
    for (TImageList* list : { &FButtonImages, &FToolbarImages, &FMenuImages, &FRecorderImages })
        list->FCollection = &FImageCollection;
    Instance() = this;
}

TImageStore::~TImageStore()
{
    // The pointer is cleared just when it still names this store. If a second store was made
    // meanwhile, destroying the first leaves the second published.
    if (Instance() == this)
        Instance() = nullptr;
}

void TImageStore::ApplyIconStyle(bool useSimple)
{
    const TIconCollection* collection = useSimple ? &FSimpleCollection : &FImageCollection;
    // Skipping lists already on the set keeps their cached pictures. Sizes do not change here, so
    // the size listeners are not called.
    for (TImageList* list : { &FButtonImages, &FToolbarImages, &FMenuImages, &FRecorderImages })
        if (list->Collection() != collection)
            list->SetCollection(collection);
}

void TImageStore::ApplyIconSize(bool small)
{
    bool changed = false;
    for (TImageList* list : { &FButtonImages, &FToolbarImages, &FMenuImages, &FRecorderImages }) {
        // For the button images this picks 22x22 when small and 32x32 otherwise.
        const QSize size = small ? list->SmallSize() : list->DesignSize();
        if (list->Size() != size) {
            list->SetSize(size);
            changed = true;
        }
    }
    // Called once, after the loop, so that a listener finds all four lists at their new size and
    // the bound controls already updated.
    if (changed)
        Listeners().Call(UI::Listeners::TCallOrder::LastAddedFirst);
}

namespace ImageStore {

TImageStore* Store()
{
    return Instance();
}

const QStringList& IconNames()
{
    // The names are converted on the first call and kept, so the returned reference stays valid
    // for later callers.
    static const QStringList names = [] {
        QStringList list;
        for (const char* name : IconNameList)
            list << QString::fromLatin1(name);
        return list;
    }();
    return names;
}

TIconSizeListenerId AddIconSizeListener(TIconSizeListener listener)
{
    return Listeners().Add(std::move(listener));
}

TIconSizeListenerId AddIconSizeListener(QObject* owner, TIconSizeListener listener)
{
    return Listeners().Add(owner, std::move(listener));
}

void RemoveIconSizeListener(TIconSizeListenerId id)
{
    Listeners().Remove(id);
}

void AssignButtonIcon(QAbstractButton* button, const QString& iconName)
{
    // The store is looked up at the time of the call: a button given its icon before the store
    // exists is not bound and gets no icon when one is created later.
    if (TImageStore* store = Store())
        store->ButtonImages().AssignIcon(button, iconName);
}

} // namespace ImageStore
