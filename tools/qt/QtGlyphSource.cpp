// The text tool's glyphs from Qt's font rasteriser.
#include "QtGlyphSource.h"

#include <QGlyphRun>
#include <QImage>
#include <QTextLayout>

#include <cmath>

namespace pv {

namespace {

constexpr int kLevels = 64;

QFont QtFontOf(const TextFont &font)
{
    QFont qt(QString::fromStdString(font.face));
    qt.setPixelSize(std::max(1, TextPixelHeight(font.point)));
    qt.setItalic(font.italic);
    // The bold face as the font offers it; the layout widens bold glyphs by a column as well.
    qt.setBold(font.bold);
    qt.setStyleStrategy(QFont::PreferAntialias);
    return qt;
}

// The glyph of that index in the font, its bitmap requantised to the layout's levels.
GlyphImage GlyphOf(const QRawFont &raw, quint32 index)
{
    const QList<QPointF> advances = raw.advancesForGlyphIndexes(QList<quint32>{index});
    GlyphImage glyph;
    glyph.metrics.advanceX = int32_t(std::lround(advances.value(0).x()));
    glyph.metrics.advanceY = int32_t(std::lround(advances.value(0).y()));
    const QImage alpha = raw.alphaMapForGlyph(index, QRawFont::PixelAntialiasing);
    const QRectF box = raw.boundingRect(index);
    if (alpha.isNull() || alpha.width() == 0 || alpha.height() == 0 || box.isEmpty())
        return glyph; // a space: it only advances
    // The bitmap's corner stands where the rasteriser put it: at the box's whole-pixel corner.
    glyph.metrics.boxWidth = alpha.width();
    glyph.metrics.boxHeight = alpha.height();
    glyph.metrics.originX = int32_t(std::floor(box.left()));
    glyph.metrics.originY = -int32_t(std::floor(box.top()));
    // Alpha maps come as alpha; a grey map holds its coverage as grey.
    const QImage grey = alpha.format() == QImage::Format_Grayscale8 ? alpha : alpha.convertToFormat(QImage::Format_Alpha8);
    const int row = (alpha.width() + 3) & ~3;
    glyph.levels.assign(size_t(row) * size_t(alpha.height()), 0);
    for (int y = 0; y < alpha.height(); ++y) {
        const uchar *line = grey.constScanLine(y);
        for (int x = 0; x < alpha.width(); ++x)
            glyph.levels[size_t(y) * size_t(row) + size_t(x)] = uint8_t((line[x] * kLevels + 127) / 255);
    }
    return glyph;
}

} // namespace

QtGlyphSource::QtGlyphSource(const TextFont &font)
    : font_(QtFontOf(font)), raw_(QRawFont::fromFont(font_)), bold_(font.bold), vertical_(font.vertical)
{
}

std::optional<int32_t> QtGlyphSource::LineHeight() const
{
    if (!raw_.isValid())
        return std::nullopt;
    return int32_t(std::lround(raw_.ascent() + raw_.descent() + raw_.leading()));
}

std::optional<GlyphImage> QtGlyphSource::Glyph(char32_t character) const
{
    if (!raw_.isValid())
        return std::nullopt;
    const QString text = QString::fromUcs4(&character, 1);
    if (raw_.supportsCharacter(character)) {
        const QList<quint32> indexes = raw_.glyphIndexesForString(text);
        if (indexes.size() == 1)
            return GlyphOf(raw_, indexes[0]);
    }
    // Characters the chosen face lacks (kana and kanji in a Latin face, say) come from the face
    // Qt itself would fall back to when it draws the text.
    QTextLayout layout(text, font_);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    for (const QGlyphRun &run : layout.glyphRuns())
        if (run.glyphIndexes().size() == 1 && run.rawFont().isValid() && run.rawFont().supportsCharacter(character))
            return GlyphOf(run.rawFont(), run.glyphIndexes()[0]);
    return std::nullopt;
}

} // namespace pv
