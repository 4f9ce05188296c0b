/*
 * Turns a screen's display list into an SVG or PDF document, drawing from the shapes themselves
 * and not from the raster, so that the result stays sharp at any size. Both writers paint the
 * background in page coordinates first, then move the origin to the middle and flip the y axis, so
 * that shapes keep their turtle coordinates. The SVG side gathers its style classes while it
 * writes the shapes and puts the finished text together afterwards; the PDF side replays the list
 * through a QPainter. A recipe that isn't empty is embedded as metadata in either format.
 */
#include "vector_documents.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <charconv>
#include <map>
#include <stdexcept>
#include <tuple>
#include <variant>

#include "colour.h"
#include "recipe.h"

namespace quillory {
namespace {

QColor qt_colour(Rgb colour)
{
    return {colour.red, colour.green, colour.blue};
}

// Appends an attribute's number in its shortest exact form.
void append_number(std::string& out, double value)
{
    // The longest shortest form of a double takes 24 characters, so 32 always hold it. to_chars
    // writes no terminating zero, hence the append up to `end`, and it ignores the locale, so the
    // decimal mark stays a point.
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

// One style class per kind of paint, so that each shape names a short class
// instead of repeating its colour and width: "sN" strokes (lines and circles,
// with their width), "fN" fills (dots).
class SvgClasses {
public:
    std::string stroke(Rgb colour, double width) { return name_of(strokes_, {colour, width}, 's'); }

    std::string fill(Rgb colour) { return name_of(fills_, {colour, 0.0}, 'f'); }

    [[nodiscard]] std::string rules() const
    {
        // Lines are paths and circles carry the class "o", so this rule keeps both unfilled. Dots
        // are circle elements without "o", which leaves them the fill of their own class.
        std::string out = "path,.o{fill:none;stroke-linecap:round;stroke-linejoin:round}\n";
        for (const auto& [paint, name] : strokes_) {
            out += '.' + name + "{stroke:" + hex_code(paint.first) + ";stroke-width:";
            append_number(out, paint.second);
            out += "}\n";
        }
        for (const auto& [paint, name] : fills_) {
            out += '.' + name + "{fill:" + hex_code(paint.first) + "}\n";
        }
        return out;
    }

private:
    using Paint = std::pair<Rgb, double>;

    static std::string name_of(std::map<Paint, std::string>& names, const Paint& paint, char kind)
    {
        // The number is the map's size before the insertion: the first stroke becomes "s0", the
        // next different one "s1". For a paint already present try_emplace inserts nothing and the
        // name first given is returned, so a class never changes once shapes have used it.
        return names.try_emplace(paint, kind + std::to_string(names.size())).first->second;
    }

    std::map<Paint, std::string> strokes_;
    std::map<Paint, std::string> fills_;
};

class SvgShapes {
public:
    SvgShapes(std::string& out, SvgClasses& classes) : out_(out), classes_(classes) {}

    void operator()(const LineShape& line)
    {
        out_ += "<path class=\"" + classes_.stroke(line.colour, line.width) + "\" d=\"M";
        point(line.from);
        out_ += ' ';
        point(line.to);
        out_ += "\"/>\n";
    }

    void operator()(const DotShape& dot)
    {
        circle(classes_.fill(dot.colour), dot.centre, dot.diameter / 2);
    }

    void operator()(const CircleShape& ring)
    {
        circle("o " + classes_.stroke(ring.colour, ring.width), ring.centre, ring.radius);
    }

private:
    void point(Point at)
    {
        append_number(out_, at.x);
        out_ += ' ';
        append_number(out_, at.y);
    }

    void circle(const std::string& style_class, Point centre, double radius)
    {
        out_ += "<circle class=\"" + style_class + "\" cx=\"";
        append_number(out_, centre.x);
        out_ += "\" cy=\"";
        append_number(out_, centre.y);
        out_ += "\" r=\"";
        append_number(out_, radius);
        out_ += "\"/>\n";
    }

    // Both are borrowed: the text and the classes must outlive this writer.
    std::string& out_;
    SvgClasses& classes_;
};

// Paints the background and the display list in the turtle frame onto a
// painter whose units are the frame's pixels.
void paint_frame(QPainter& painter, const TurtleScreen& screen)
{
    // Background and clip are set before the transform, while (0, 0) is still the top left corner.
    // The clip cuts off whatever shapes reach beyond the frame.
    painter.fillRect(QRectF(0, 0, screen.width(), screen.height()), qt_colour(screen.background()));
    painter.setClipRect(QRectF(0, 0, screen.width(), screen.height()));
    // Translating before scaling keeps the offset in unflipped pixels. In a frame of 400 × 300 the
    // turtle point (10, 20) lands at (200 + 10, 150 - 20) = (210, 130).
    painter.translate(screen.width() / 2.0, screen.height() / 2.0);
    painter.scale(1, -1);
    for (const Shape& shape : screen.display_list()) {
        std::visit(
            [&painter](const auto& concrete) {
                using Kind = std::decay_t<decltype(concrete)>;
                if constexpr (std::is_same_v<Kind, LineShape>) {
                    painter.setPen(QPen(qt_colour(concrete.colour), concrete.width, Qt::SolidLine,
                                        Qt::RoundCap, Qt::RoundJoin));
                    painter.drawLine(QPointF(concrete.from.x, concrete.from.y),
                                     QPointF(concrete.to.x, concrete.to.y));
                } else if constexpr (std::is_same_v<Kind, DotShape>) {
                    // Pen and brush stay set from one shape to the next; without NoPen a dot would
                    // be outlined by the pen of an earlier line and come out too large.
                    painter.setPen(Qt::NoPen);
                    painter.setBrush(qt_colour(concrete.colour));
                    const double radius = concrete.diameter / 2;
                    painter.drawEllipse(QPointF(concrete.centre.x, concrete.centre.y), radius,
                                        radius);
                } else {
                    painter.setPen(QPen(qt_colour(concrete.colour), concrete.width));
                    painter.setBrush(Qt::NoBrush);
                    painter.drawEllipse(QPointF(concrete.centre.x, concrete.centre.y),
                                        concrete.radius, concrete.radius);
                }
            },
            shape);
    }
}

}  // namespace

std::string svg_document(const TurtleScreen& screen, std::string_view recipe)
{
    const std::string width = std::to_string(screen.width());
    const std::string height = std::to_string(screen.height());
    SvgClasses classes;
    std::string shapes;
    // A guess at the text per shape that saves regrowing; longer output still fits, as the string
    // grows when needed.
    shapes.reserve(screen.display_list().size() * 40);
    SvgShapes writer(shapes, classes);
    // The shapes are written before the head of the document because only this pass fills
    // `classes`, whose rules must be complete when the style element is put in front of them.
    for (const Shape& shape : screen.display_list()) std::visit(writer, shape);

    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
        width + "\" height=\"" + height + "\" viewBox=\"0 0 " + width + ' ' + height + "\">\n";
    if (!recipe.empty()) {
        // The recipe stands as element text, so its markup characters have to be escaped to keep
        // the document well formed.
        out += "<metadata><quillory:recipe xmlns:quillory=\"" + std::string(RECIPE_XMP_NAMESPACE) +
               "\">" + xml_escaped(recipe) + "</quillory:recipe></metadata>\n";
    }
    out += "<style>\n" + classes.rules() + "</style>\n";
    out += "<rect width=\"" + width + "\" height=\"" + height + "\" fill=\"" +
           hex_code(screen.background()) + "\"/>\n";
    // The turtle frame: origin in the middle, y up.
    out += "<g transform=\"matrix(1 0 0 -1 " + std::to_string(screen.width() / 2.0) + ' ' +
           std::to_string(screen.height() / 2.0) + ")\">\n";
    out += shapes;
    out += "</g>\n</svg>\n";
    return out;
}

QByteArray pdf_document(const TurtleScreen& screen, std::string_view recipe)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The block ends the lives of the painter and then the writer, in that order, before
        // `bytes` is returned, so that everything they write has reached the buffer.
        QPdfWriter writer(&buffer);
        writer.setCreator(QStringLiteral("Quillory"));
        writer.setTitle(QStringLiteral("Quillory"));
        writer.setResolution(72);  // one unit a point, and a point a pixel
        // Empty margins put the drawing's corner on the page's corner: a screen of 400 × 300 gives
        // a page of 400 × 300 points.
        writer.setPageLayout(
            QPageLayout(QPageSize(QSizeF(screen.width(), screen.height()), QPageSize::Point),
                        QPageLayout::Portrait, QMarginsF(), QPageLayout::Point));
        if (!recipe.empty()) {
            writer.setDocumentXmpMetadata(QByteArray::fromStdString(recipe_xmp_packet(recipe)));
        }
        QPainter painter;
        if (!painter.begin(&writer))
            throw std::runtime_error("PDF-tiedoston kirjoitus epäonnistui.");
        painter.setRenderHint(QPainter::Antialiasing);
        paint_frame(painter, screen);
        painter.end();
    }
    return bytes;
}

}  // namespace quillory
