// The text tool's glyphs from Qt's font rasteriser: 65 grey levels in rows padded to four
// bytes, a space that only advances, a character the face lacks from the face Qt falls back
// to, nothing for a character no font has, and each bitmap placed by its origin where Qt's own
// drawing of the character puts it.
#include "tools/qt/QtGlyphSource.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>

namespace pv {
namespace {

// The program's Japanese font, which the project's setup installs.
const TextFont kFont{"Noto Sans CJK JP", 24, -1, false, false, false};

struct Centre {
    double x = 0, y = 0;
};

// Where the ink of the image's alpha lies on average.
Centre InkCentre(const QImage &alpha)
{
    double sum = 0, x = 0, y = 0;
    for (int row = 0; row < alpha.height(); ++row)
        for (int column = 0; column < alpha.width(); ++column) {
            const double a = qAlpha(alpha.pixel(column, row));
            sum += a, x += a * column, y += a * row;
        }
    return sum > 0 ? Centre{x / sum, y / sum} : Centre{};
}

TEST(QtGlyphSource, GlyphsComeAsPaddedRowsOfSixtyFiveLevels)
{
    const QtGlyphSource glyphs(kFont);
    ASSERT_TRUE(glyphs.LineHeight());
    EXPECT_GE(*glyphs.LineHeight(), TextPixelHeight(kFont.point));
    for (const char32_t character : {U'H', U'g', U'テ'}) {
        const std::optional<GlyphImage> glyph = glyphs.Glyph(character);
        ASSERT_TRUE(glyph) << uint32_t(character);
        const GlyphMetrics &m = glyph->metrics;
        ASSERT_GT(m.boxWidth, 0);
        EXPECT_EQ(size_t((m.boxWidth + 3) & ~3) * size_t(m.boxHeight), glyph->levels.size()) << uint32_t(character);
        EXPECT_EQ(64, *std::max_element(glyph->levels.begin(), glyph->levels.end())) << uint32_t(character);
        EXPECT_GT(m.originY, 0) << "the box starts above the baseline";
        EXPECT_GT(m.advanceX, 0);
        EXPECT_EQ(0, m.advanceY);
    }
    const std::optional<GlyphImage> space = glyphs.Glyph(U' ');
    ASSERT_TRUE(space);
    EXPECT_TRUE(space->levels.empty());
    EXPECT_GT(space->metrics.advanceX, 0) << "a space only advances";
    EXPECT_FALSE(glyphs.Glyph(U'\U0010FFFD')) << "a private character no font has";

    // Kana typed with a Latin face chosen still shows.
    const QtGlyphSource latin({"DejaVu Sans", 24, -1, false, false, false});
    const std::optional<GlyphImage> kana = latin.Glyph(U'テ');
    ASSERT_TRUE(kana);
    EXPECT_GT(kana->metrics.boxWidth, 0);
    EXPECT_FALSE(kana->levels.empty());
}

TEST(QtGlyphSource, ABitmapStandsWhereQtDrawsTheCharacter)
{
    const QtGlyphSource glyphs(kFont);
    QFont font(QString::fromStdString(kFont.face));
    font.setPixelSize(TextPixelHeight(kFont.point));
    constexpr int kPenX = 20, kBaseline = 60;
    for (const char32_t character : {U'A', U'y', U'字'}) {
        QImage drawn(120, 100, QImage::Format_ARGB32);
        drawn.fill(Qt::transparent);
        {
            QPainter painter(&drawn);
            painter.setFont(font);
            painter.drawText(QPointF(kPenX, kBaseline), QString::fromUcs4(&character, 1));
        }
        const std::optional<GlyphImage> glyph = glyphs.Glyph(character);
        ASSERT_TRUE(glyph);
        const GlyphMetrics &m = glyph->metrics;
        QImage placed(120, 100, QImage::Format_ARGB32);
        placed.fill(Qt::transparent);
        const int row = (m.boxWidth + 3) & ~3;
        for (int y = 0; y < m.boxHeight; ++y)
            for (int x = 0; x < m.boxWidth; ++x)
                placed.setPixel(kPenX + m.originX + x, kBaseline - m.originY + y,
                                qRgba(0, 0, 0, glyph->levels[size_t(y * row + x)] * 255 / 64));
        const Centre a = InkCentre(drawn), b = InkCentre(placed);
        EXPECT_NEAR(a.x, b.x, 1.0) << uint32_t(character);
        EXPECT_NEAR(a.y, b.y, 1.0) << uint32_t(character);
    }
}

} // namespace
} // namespace pv

// The application lives on main's stack, so that Qt and the font libraries it loaded end
// before the program does.
int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
