#include "RenderingEngine.Page.h"

#include <sys/mman.h>

#include <cstring>
#include <new>

namespace RenderingEngine {

namespace {

using TBytes = std::shared_ptr<uchar[]>;

// From this size on a page is mapped in whole huge pages, where the system
// offers them: the first touch of each small page costs more than filling
// it, many times over on a virtual machine.
constexpr size_t HugePageBytes = size_t(2) * 1024 * 1024;
constexpr size_t MappedPageBytes = HugePageBytes / 2;

// A mapping of whole huge pages, aligned to them, that holds size bytes.
TBytes MapHugePages(size_t size)
{
    const size_t mapped = (size + HugePageBytes - 1) / HugePageBytes * HugePageBytes;
    // Mapped a huge page larger, then cut to the aligned part.
    void* region = mmap(nullptr, mapped + HugePageBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (region == MAP_FAILED)
        throw std::bad_alloc();
    uchar* const first = static_cast<uchar*>(region);
    uchar* const start = reinterpret_cast<uchar*>(
        (reinterpret_cast<quintptr>(first) + HugePageBytes - 1) & ~quintptr(HugePageBytes - 1));
    if (start > first)
        munmap(first, size_t(start - first));
    uchar* const end = start + mapped;
    if (first + mapped + HugePageBytes > end)
        munmap(end, size_t(first + mapped + HugePageBytes - end));
#ifdef MADV_HUGEPAGE
    // Advice only: without huge pages the mapping works as any other.
    madvise(start, mapped, MADV_HUGEPAGE);
#endif
    return TBytes(start, [mapped](uchar* bytes) { munmap(bytes, mapped); });
}

// Left as they come: ClearRows writes each row when it is taken.
TBytes NewBytes(int width, int rows, TPageLayout layout)
{
    const size_t size = size_t(TPage::Stride(width, layout) * qMax(rows, 1));
    return size < MappedPageBytes ? TBytes(new uchar[size]) : MapHugePages(size);
}

// Where the pixels of a row begin.
qsizetype PixelOffset(TPageLayout layout)
{
    return layout == TPageLayout::PngRows ? 1 : 0;
}

} // namespace

TPage::TPage(int width, int rows, TPageLayout layout)
    : FBytes(NewBytes(width, rows, layout))
    , FWidth(qMax(width, 0))
    , FHeight(qMax(rows, 0))
    , FLayout(layout)
{
}

qsizetype TPage::Stride(int width, TPageLayout layout)
{
    const qsizetype pixels = (qsizetype(qMax(width, 0)) + 7) / 8;
    return layout == TPageLayout::PngRows ? 1 + pixels : (pixels + 3) / 4 * 4;
}

Graphics::MonoImage::TRows TPage::Rows() const
{
    return { FBytes ? FBytes.get() + PixelOffset(FLayout) : nullptr, Stride(FWidth, FLayout), FWidth, FHeight };
}

void TPage::ClearRows(int from, int to)
{
    from = qMax(from, 0);
    to = qMin(to, FHeight);
    if (from >= to)
        return;
    const qsizetype stride = Stride(FWidth, FLayout);
    uchar* first = FBytes.get() + stride * from;
    std::memset(first, 0xFF, size_t(stride * (to - from)));
    if (FLayout == TPageLayout::PngRows)
        for (uchar* filter = first; filter < first + stride * (to - from); filter += stride)
            *filter = 0;
}

void TPage::Resize(int rows, int kept)
{
    TBytes bytes = NewBytes(FWidth, rows, FLayout);
    kept = qBound(0, kept, qMin(rows, FHeight));
    if (FBytes && kept > 0)
        std::memcpy(bytes.get(), FBytes.get(), size_t(Stride(FWidth, FLayout) * kept));
    FBytes = std::move(bytes);
    FHeight = qMax(rows, 0);
}

QImage TPage::Picture(int rows) const
{
    rows = qMin(rows, FHeight);
    if (!FBytes || rows < 1 || FWidth < 1)
        return {};
    if (FLayout == TPageLayout::PngRows) {
        // Qt reads a picture's rows as 32-bit aligned.
        QImage picture(FWidth, rows, QImage::Format_Mono);
        if (picture.isNull())
            throw std::bad_alloc();
        picture.setColorTable(Graphics::MonoImage::InkTable());
        const Graphics::MonoImage::TRows pixels = Rows();
        for (int y = 0; y < rows; ++y)
            std::memcpy(picture.scanLine(y), pixels.Row(y), size_t(Stride(FWidth, FLayout) - 1));
        return picture;
    }
    auto owner = std::make_unique<TBytes>(FBytes);
    // Read-only: a picture that is written to copies itself first.
    QImage picture(
        static_cast<const uchar*>(FBytes.get()), FWidth, rows, Stride(FWidth, FLayout), QImage::Format_Mono,
        [](void* info) { delete static_cast<TBytes*>(info); }, owner.get());
    if (picture.isNull())
        return {};
    owner.release();
    picture.setColorTable(Graphics::MonoImage::InkTable());
    return picture;
}

} // namespace RenderingEngine
