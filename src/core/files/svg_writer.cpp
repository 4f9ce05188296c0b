#include "files/svg_writer.h"

#include <cstddef>
#include <string>
#include <variant>

#include "base/colour.h"
#include "base/decimal_text.h"
#include "files/recipe_embedding.h"

namespace quillory {
namespace {

// The longest text an SVG shape element can take: a line's colour, its
// width and four numbers of at most 24 characters each
// ("-2.2250738585072014e-308") and the markup around them. Sizing the
// document by it lets it be written once, without growing; the pages beyond
// the text written are never touched.
constexpr std::size_t MAX_SVG_SHAPE_CHARS = 176;

// Writes each shape as an element of its own, its paint in presentation
// attributes rather than style sheet classes, so that every SVG reader draws
// it alike, plotter software and ImageMagick's own renderer too. Shapes in a
// row seldom share a paint (a walk's turtles take turns), so each names its own.
class SvgShapes {
public:
    explicit SvgShapes(std::string& out) : out_(out) {}

    void operator()(const LineShape& line)
    {
        out_ += "<path";
        stroke(line.colour, line.width);
        out_ += " d=\"M";
        point(line.from);
        out_ += 'L';
        point(line.to);
        out_ += "\"/>\n";
    }

    void operator()(const DotShape& dot)
    {
        out_ += "<circle fill=\"";
        out_ += hex_code(dot.colour);
        out_ += '"';
        circle(dot.centre, dot.diameter / 2);
    }

    void operator()(const CircleShape& ring)
    {
        out_ += "<circle";
        stroke(ring.colour, ring.width);
        circle(ring.centre, ring.radius);
    }

private:
    void stroke(Rgb colour, double width)
    {
        out_ += " stroke=\"";
        out_ += hex_code(colour);
        out_ += "\" stroke-width=\"";
        append_shortest(out_, width);
        out_ += '"';
    }

    void point(Point at)
    {
        append_shortest(out_, at.x);
        out_ += ' ';
        append_shortest(out_, at.y);
    }

    void circle(Point centre, double radius)
    {
        out_ += " cx=\"";
        append_shortest(out_, centre.x);
        out_ += "\" cy=\"";
        append_shortest(out_, centre.y);
        out_ += "\" r=\"";
        append_shortest(out_, radius);
        out_ += "\"/>\n";
    }

    std::string& out_;
};

}  // namespace

std::string svg_document(const TurtleScreen& screen, std::string_view recipe)
{
    const std::string width = std::to_string(screen.width());
    const std::string height = std::to_string(screen.height());
    const DisplayList& shapes = screen.display_list();

    std::string head =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
        width + "\" height=\"" + height + "\" viewBox=\"0 0 " + width + ' ' + height + "\">\n";
    head += svg_recipe_metadata(recipe);
    // Every paint named, though SVG's defaults are no stroke and a black
    // fill: ImageMagick's own renderer otherwise outlines each shape in black.
    head += "<rect width=\"" + width + "\" height=\"" + height + "\" fill=\"" +
            hex_code(screen.background()) + "\" stroke=\"none\"/>\n";
    // The turtle frame: origin in the middle, y up; round line ends as on
    // screen; what each shape does not paint, left unpainted.
    head += "<g transform=\"matrix(1 0 0 -1 " + std::to_string(screen.width() / 2.0) + ' ' +
            std::to_string(screen.height() / 2.0) +
            ")\" fill=\"none\" stroke=\"none\" stroke-linecap=\"round\" "
            "stroke-linejoin=\"round\">\n";
    constexpr std::string_view TAIL = "</g>\n</svg>\n";

    std::string out;
    out.reserve(head.size() + shapes.size() * MAX_SVG_SHAPE_CHARS + TAIL.size());
    out += head;
    SvgShapes writer(out);
    for (const Shape& shape : shapes) std::visit(writer, shape);
    out += TAIL;
    return out;
}

}  // namespace quillory
