#pragma once

#include "Common.Exception.h"

#include <QImage>
#include <QRect>
#include <QString>

// A font picture that the program carries is missing or is not a glyph sheet.
PELMAR_DECLARE_EXCEPTION(EFontResourceInvalid, Exception)

// A printer bitmap font: a one-bit picture of 16 x 16 glyph cells, one per
// byte value, with white one-pixel lines between the cells and along the top
// and left edges. The cell size is never stored; it follows from the sheet's
// size. Glyphs are black ink on white.
class TGlyphSheet
{
public:
    // The sheet carried under the given name ("Font09x28_0").
    static TGlyphSheet Load(const QString& name);
    // A sheet from a picture already in memory (converted to ink on white).
    static TGlyphSheet FromPicture(const QString& name, const QImage& picture);

    bool IsNull() const { return FPicture.isNull(); }
    const QString& Name() const { return FName; }
    const QImage& Picture() const { return FPicture; }
    int CellWidth() const { return IsNull() ? 0 : (FPicture.width() - 17) / 16; }
    int CellHeight() const { return IsNull() ? 0 : (FPicture.height() - 17) / 16; }
    // The cell of a byte value on the sheet.
    QRect CellRect(quint8 code) const;

    // Copies the glyph with its top-left corner at (x, y), each pixel
    // scaled to a scaleX x scaleY block, inverted on request. The whole cell
    // is copied, white included; what falls outside the page is dropped.
    void Draw(QImage& page, quint8 code, int x, int y, int scaleX = 1, int scaleY = 1, bool inverted = false) const;

private:
    QString FName;
    QImage FPicture;
};

namespace Graphics::GlyphSheet {

// Any font picture the program carries, by name ("Underline"), as ink on
// white; raises EFontResourceInvalid when there is none.
QImage LoadPicture(const QString& name);

} // namespace Graphics::GlyphSheet
