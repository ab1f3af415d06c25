// A page with a line in each of the 17 fonts under every print attribute, a
// barcode and a QR code, saved as RendererSample.png in the build folder for
// a look by eye; a scanner must read both symbols off the page.
#include "Common.Windows1250.h"
#include "Graphics.MonoImage.h"
#include "ProtectedMemory.Viewer.Fonts.h"
#include "RendererTestSupport.h"
#include "RenderingEngine.CodeRecords.h"
#include "RenderingEngine.Flags.h"
#include "ZbarReader.h"

#include <gtest/gtest.h>
#include <iostream>

namespace Fonts = ProtectedMemory::Viewer::Fonts;
namespace F = RenderingEngine::Flags;
namespace MI = Graphics::MonoImage;

namespace {

constexpr int PageWidth = 832;

constexpr quint32 Attributes[] = {
    0,
    F::Inverse,
    F::DoubleWidth,
    F::DoubleHeight,
    F::DoubleWidth | F::DoubleHeight | F::Inverse,
    F::QuadWidth | F::QuadHeight,
    F::SideMarks,
};

// Draws records top to bottom as the engine will: text lines, underline
// rows, side marks whose phase runs on from record to record, pictures
// centred right of the indent.
struct TPage
{
    QImage Page = MI::NewPage(PageWidth, 9000);
    int Y = 0;
    int Phase = 0;

    void Marks(int indent, int fromY)
    {
        const int markHeight = Fonts::LeftMark().height();
        for (int y = fromY;;) {
            const int h = qMin(markHeight - Phase, Y - y);
            if (h <= 0)
                break;
            MI::Blit(Fonts::LeftMark(), QRect(0, Phase, Fonts::MarkWidth, h), Page, indent, y);
            MI::Blit(Fonts::RightMark(), QRect(0, Phase, Fonts::MarkWidth, h), Page, PageWidth - Fonts::MarkWidth, y);
            Phase = (Phase + h) % markHeight;
            y += h;
        }
    }

    void Text(quint32 flags, const QString& text)
    {
        const int indent = (flags & F::Indented) ? 64 : 0;
        const int fromY = Y;
        const TGlyphSheet& font = Fonts::SelectFont(flags, 0);
        Y += Fonts::GlyphHeight(font, flags);
        int x = indent;
        for (const char byte : Common::Windows1250::Encode(text))
            Fonts::DrawGlyph(quint8(byte), x, flags, Y, Page, font);
        if (flags & F::SideMarks)
            Marks(indent, fromY);
    }

    void Underline()
    {
        const QImage& tile = Fonts::UnderlineTile();
        for (int x = 0; x < PageWidth; x += tile.width())
            MI::Blit(tile, tile.rect(), Page, x, Y);
        Y += tile.height();
    }

    void Picture(const QImage& picture)
    {
        MI::Blit(picture, picture.rect(), Page, (PageWidth - picture.width()) / 2, Y);
        Y += picture.height();
    }
};

} // namespace

TEST(SamplePage, EveryFontAndAttributeABarcodeAndAQRCode)
{
    Fonts::LoadFonts();
    TPage page;
    for (size_t font = 0; font < std::size(RendererTest::EveryFontFlags); ++font) {
        page.Text(F::SmallFont,
            QString("%1 %2").arg(Fonts::FontRows[font].Sheet,
                QStringLiteral("(zwykły, inwersja, "
                               "2x szer., 2x wys., "
                               "2x2 inw., 4x4, znaczniki)")));
        for (const quint32 attribute : Attributes)
            page.Text(RendererTest::EveryFontFlags[font] | attribute, QStringLiteral("Zażółć gęślą jaźń ŁĄ 0123 #$@"));
        page.Underline();
    }
    // Two marked records in a row join into one strip.
    page.Text(F::SideMarks, QStringLiteral("Kontynuacja znaczników bocznych"));
    page.Text(F::SideMarks | F::Inverse, QStringLiteral("Druga linia ze znacznikami"));
    page.Underline();
    const QImage barcode = RenderingEngine::CodeRecords::BuildBarcodeBitmap("PELMAR 3 / 2024", 4, 80);
    page.Picture(barcode);
    const QImage qr = RenderingEngine::CodeRecords::BuildQRCodeBitmap("https://example.pl/paragon?nr=42", 4, PageWidth);
    page.Picture(qr);
    ASSERT_LT(page.Y, page.Page.height());
    const QImage sample = page.Page.copy(0, 0, PageWidth, page.Y);

    const QString path = QStringLiteral(PELMAR_BINARY_DIR) + "/RendererSample.png";
    ASSERT_TRUE(sample.save(path, "PNG")) << path.toStdString();
    std::cout << "sample page: " << path.toStdString() << "\n";

    // The barcode's bars are one pixel wide: read it at twice the size.
    const QImage bars = sample.copy(0, page.Y - qr.height() - barcode.height(), PageWidth, barcode.height());
    const auto readBars = ZbarReader::Decode(bars, 16, 2);
    ASSERT_EQ(readBars.size(), 1u);
    EXPECT_EQ(readBars.front().Type, "CODE-128");
    EXPECT_EQ(readBars.front().Data, "PELMAR 3 / 2024");
    const auto readQR = ZbarReader::Decode(sample.copy(0, page.Y - qr.height(), PageWidth, qr.height()));
    ASSERT_EQ(readQR.size(), 1u);
    EXPECT_EQ(readQR.front().Type, "QR-Code");
    EXPECT_EQ(readQR.front().Data, "https://example.pl/paragon?nr=42");
}
