/*
 * Cuts a font picture into 16 x 16 glyph cells and copies single glyphs onto a page. Each sheet
 * holds a two-colour picture, and cell sizes and positions are worked out from it on demand.
 */
#include "Graphics.GlyphSheet.h"

#include "Common.Format.h"
#include "Graphics.MonoImage.h"

namespace {

// The font pictures are compiled in under this folder, one PNG each.
QString ResourcePath(const QString& name)
{
    return QStringLiteral(":/fonts/") + name + QStringLiteral(".png");
}

} // namespace

TGlyphSheet TGlyphSheet::Load(const QString& name)
{
    return FromPicture(name, Graphics::GlyphSheet::LoadPicture(name));
}

TGlyphSheet TGlyphSheet::FromPicture(const QString& name, const QImage& picture)
{
    // The smallest sheet with a cell of at least one pixel.
    if (picture.width() < 33 || picture.height() < 33)
        throw EFontResourceInvalid(Common::Format(QStringLiteral("Zasób czcionki %s nie jest arkuszem znaków."), name));
    TGlyphSheet sheet;
    sheet.FName = name;
    // A picture from LoadPicture is already ink on white, so ToInk hands it back as it is.
    sheet.FPicture = Graphics::MonoImage::ToInk(picture);
    return sheet;
}

QRect TGlyphSheet::CellRect(quint8 code) const
{
    const int w = CellWidth();
    const int h = CellHeight();
    // The + 1 steps over the white line before a cell: with 9 x 28 cells, code 65 is column 1, row
    // 4, so its corner is (11, 117).
    return QRect((w + 1) * (code % 16) + 1, (h + 1) * (code / 16) + 1, w, h);
}

void TGlyphSheet::Draw(QImage& page, quint8 code, int x, int y, int scaleX, int scaleY, bool inverted) const
{
    Graphics::MonoImage::Blit(FPicture, CellRect(code), page, x, y, scaleX, scaleY, inverted);
}

namespace Graphics::GlyphSheet {

QImage LoadPicture(const QString& name)
{
    const QImage picture(ResourcePath(name));
    if (picture.isNull())
        throw EFontResourceInvalid(Common::Format(QStringLiteral("Brak zasobu czcionki %s."), name));
    return Graphics::MonoImage::ToInk(picture);
}

} // namespace Graphics::GlyphSheet
