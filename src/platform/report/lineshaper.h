#pragma once

#include <QFont>
#include <QRawFont>
#include <QString>
#include <memory>
#include <vector>

class QPaintDevice;
struct hb_buffer_t;
struct hb_font_funcs_t;

// One line of text as glyphs of one font, left to right on one baseline.
struct TQRShapedLine
{
    QRawFont font;
    std::vector<quint32> glyphs;
    std::vector<double> x; // where each glyph stands, from the start of the line
    double advance = 0;    // pen advance to the end of the line
    double ascent = 0;
    double descent = 0;
};

// Shapes one-line texts into the glyphs and positions the text layout gives them on a paint
// device. A plain text (one font, left to right, no marks, tabs or controls) is shaped once
// with HarfBuzz over the font's own tables and advances, as the layout shapes it, without a
// layout per text; any other text, and every text of a font the shaper cannot match the
// layout in, is laid out by QTextLayout.
class TQRLineShaper
{
public:
    TQRLineShaper();
    ~TQRLineShaper();
    TQRLineShaper(const TQRLineShaper&) = delete;
    TQRLineShaper& operator=(const TQRLineShaper&) = delete;

    // `text` in `font` on `device` as one run of glyphs; false when it is not one plain run
    // (several fonts or directions, a decorated font, glyphs off the baseline, line breaks).
    // `fontKey` is where the shaper keeps what it learned of the font: the run's number of
    // the font, mostly the same font for the same key.
    bool Shape(int fontKey, const QFont& font, const QPaintDevice* device, const QString& text,
               TQRShapedLine& line);
    // The direct road alone: false, with `line` undefined, when it cannot be sure to give what
    // the layout gives.
    bool ShapeDirect(int fontKey, const QFont& font, const QPaintDevice* device,
                     const QString& text, TQRShapedLine& line);
    // The layout road alone.
    static bool LayOut(const QFont& font, const QPaintDevice* device, const QString& text,
                       TQRShapedLine& line);

    // A font as the direct road shapes in it (defined beside the road).
    class Face;

private:
    // How a font's shaped advances become the layout's: as they are, rounded to whole pixels
    // (a hinted font), either (not known yet: only whole advances are sure), or not at all
    // (the direct road is not taken in the font).
    enum class TRounding { Off, Exact, Whole, Either };

    Face* face(int fontKey, const QFont& font, const QPaintDevice* device);
    bool direct(Face& face, const QString& text, TQRShapedLine& line, TRounding rounding);

    std::vector<std::unique_ptr<Face>> m_faces; // by font key
    hb_font_funcs_t* m_funcs;
    hb_buffer_t* m_buffer;
};
