/*
 * Draws a square tile with centred block text, pixel by pixel. paintTestTile() lays the
 * background, then the frame, then hands each text line to drawLine(), which looks up the glyphs
 * and has fill() paint a small square for each set pixel. As fill() cuts everything to the tile,
 * text that is too long or has too many lines loses its outer parts and writes nothing outside the
 * image.
 */
#include "tests/support/map/tile_painter.h"

#include <QHash>
#include <QStringList>

namespace {

constexpr int kSize = 256;
constexpr int kScale = 3;
constexpr int kGlyphWidth = 5;
constexpr int kGlyphHeight = 7;

// Rows of 5 pixels, top to bottom.
const QHash<QChar, const char *> &glyphs()
{
    // Pixel (col, row) is character row * 5 + col: the top row of '1' is "00100", a dot at column
    // 2. A new glyph needs all 35 characters, as drawLine() reads them without checking the
    // length.
    static const QHash<QChar, const char *> table{
        {u'0', "01110100011001110101110011000101110"}, {u'1', "00100011000010000100001000010001110"},
        {u'2', "01110100010000100010001000100011111"}, {u'3', "11111000100010000010000011000101110"},
        {u'4', "00010001100101010010111110001000010"}, {u'5', "11111100001111000001000011000101110"},
        {u'6', "00110010001000011110100011000101110"}, {u'7', "11111000010001000100010000100001000"},
        {u'8', "01110100011000101110100011000101110"}, {u'9', "01110100011000101111000010001001100"},
        {u'A', "01110100011000111111100011000110001"}, {u'B', "11110100011000111110100011000111110"},
        {u'C', "01110100011000010000100001000101110"}, {u'D', "11110100011000110001100011000111110"},
        {u'E', "11111100001000011110100001000011111"}, {u'F', "11111100001000011110100001000010000"},
        {u'G', "01110100011000010111100011000101111"}, {u'H', "10001100011000111111100011000110001"},
        {u'I', "01110001000010000100001000010001110"}, {u'J', "00111000100001000010000101001001100"},
        {u'K', "10001100101010011000101001001010001"}, {u'L', "10000100001000010000100001000011111"},
        {u'M', "10001110111010110101100011000110001"}, {u'N', "10001100011100110101100111000110001"},
        {u'O', "01110100011000110001100011000101110"}, {u'P', "11110100011000111110100001000010000"},
        {u'Q', "01110100011000110001101011001001101"}, {u'R', "11110100011000111110101001001010001"},
        {u'S', "01111100001000001110000010000111110"}, {u'T', "11111001000010000100001000010000100"},
        {u'U', "10001100011000110001100011000101110"}, {u'V', "10001100011000110001100010101000100"},
        {u'W', "10001100011000110101101011010101010"}, {u'X', "10001100010101000100010101000110001"},
        {u'Y', "10001100010101000100001000010000100"}, {u'Z', "11111000010001000100010001000011111"},
        {u'/', "00001000100001000100010000100010000"}, {u'-', "00000000000000011111000000000000000"},
    };
    return table;
}

void fill(QImage &image, int x0, int y0, int w, int h, QRgb color)
{
    // The clipping is to kSize, not to the image's own size, so the image must be at least 256 x
    // 256 with 32-bit pixels.
    for (int y = std::max(0, y0); y < std::min(kSize, y0 + h); ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = std::max(0, x0); x < std::min(kSize, x0 + w); ++x)
            row[x] = color;
    }
}

void drawLine(QImage &image, const QString &text, int top, QRgb color)
{
    const int advance = (kGlyphWidth + 1) * kScale;
    // The last character needs no gap after it, hence the added kScale: five characters start at
    // (256 - 90 + 3) / 2 = 84 and take 87 pixels.
    int x = (kSize - int(text.size()) * advance + kScale) / 2;
    for (const QChar c : text.toUpper()) {
        if (const char *glyph = glyphs().value(c, nullptr)) {
            for (int row = 0; row < kGlyphHeight; ++row) {
                for (int col = 0; col < kGlyphWidth; ++col) {
                    if (glyph[row * kGlyphWidth + col] == '1')
                        fill(image, x + col * kScale, top + row * kScale, kScale, kScale, color);
                }
            }
        }
        // Outside the lookup, so a blank or a character without a glyph still takes its width.
        x += advance;
    }
}

} // namespace

QImage paintTestTile(const QColor &background, const QStringList &lines)
{
    QImage image(kSize, kSize, QImage::Format_RGB32);
    image.fill(background);
    const QRgb frame = background.darker(140).rgb();
    // Top and left edges only: in a grid the neighbouring tiles supply the other two.
    fill(image, 0, 0, kSize, 1, frame);
    fill(image, 0, 0, 1, kSize, frame);
    const int lineHeight = (kGlyphHeight + 3) * kScale;
    // Three lines take 3 * 30 = 90 pixels, so the first starts at 83.
    int top = (kSize - int(lines.size()) * lineHeight) / 2;
    for (const QString &line : lines) {
        drawLine(image, line, top, qRgb(0x30, 0x30, 0x30));
        top += lineHeight;
    }
    return image;
}
