/*
 * Builds the document as one string, from header and procedures through page setup and background
 * to the shapes. ColourNames reads the whole display list first, so that each colour has its
 * procedure in the prolog before ShapeWriter calls it by name. The helpers append to the same
 * string, so the order of calls is the order of the file.
 */
#include "files/postscript_writer.h"

#include <map>
#include <optional>
#include <variant>

#include "files/page_text.h"
#include "files/recipe_embedding.h"

namespace quillory {
namespace {

// One procedure per distinct colour, so that a colour change costs a short
// name rather than three reals.
class ColourNames {
public:
    explicit ColourNames(const DisplayList& shapes)
    {
        for (const Shape& shape : shapes) {
            const Rgb colour = std::visit([](const auto& s) { return s.colour; }, shape);
            // The size is taken before the insertion, and a colour already present keeps its name:
            // red, blue, red gives c0 and c1.
            names_.try_emplace(colour, "c" + std::to_string(names_.size()));
        }
    }

    void define_all(std::string& out) const
    {
        // The map runs in colour order, so c1 may be defined before c0; the names are independent
        // of each other.
        for (const auto& [colour, name] : names_) {
            PostScriptText text(out);
            out += '/' + name + " {";
            text.components(colour);
            out += "setrgbcolor} bind def\n";
        }
    }

    // Throws std::out_of_range for a colour that was not in the list given to the constructor.
    [[nodiscard]] const std::string& operator[](Rgb colour) const { return names_.at(colour); }

private:
    std::map<Rgb, std::string> names_;
};

void append_header(std::string& out, int width, int height, std::string_view recipe)
{
    const std::string size = std::to_string(width) + " " + std::to_string(height);
    out +=
        "%!PS-Adobe-3.0\n"
        "%%Creator: Quillory\n"
        "%%Title: Quillory\n"
        "%%LanguageLevel: 2\n"
        "%%DocumentData: Clean7Bit\n"
        "%%Pages: 1\n"
        "%%BoundingBox: 0 0 " +
        size + "\n";
    // Has to stand before %%EndComments, as the reader in recipe_embedding.cpp searches no
    // further.
    out += postscript_recipe_comment(recipe);
    // The operands are on the stack before the name: in L, moveto takes the pair written last. D
    // halves the diameter on top, so "0 0 10 D" fills a circle of radius 5.
    out +=
        "%%EndComments\n"
        "%%BeginProlog\n"
        "/L {newpath moveto lineto stroke} bind def\n"
        "/D {newpath 2 div 0 360 arc fill} bind def\n"
        "/O {newpath 0 360 arc stroke} bind def\n"
        "/W {setlinewidth} bind def\n";
}

// Closes the prolog that append_header opened, so the colour procedures are written between the
// two calls.
void append_setup(std::string& out, int width, int height)
{
    const std::string size = std::to_string(width) + " " + std::to_string(height);
    out +=
        "%%EndProlog\n"
        "%%BeginSetup\n"
        "%%BeginFeature: *PageSize Custom\n"
        "<< /PageSize [" +
        size +
        "] >> setpagedevice\n"
        "%%EndFeature\n"
        "%%EndSetup\n"
        "%%Page: 1 1\n"
        "%%PageBoundingBox: 0 0 " +
        size + "\n";
}

// Draws the shapes in the turtle frame, with round ends as on screen.
class ShapeWriter {
public:
    ShapeWriter(std::string& out, const ColourNames& colours) : text_(out), colours_(colours) {}

    void write(const Shape& shape)
    {
        std::visit([this](const auto& concrete) { write_shape(concrete); }, shape);
    }

private:
    void use_colour(Rgb colour)
    {
        // `colour_` and `width_` mirror the interpreter's state, so nothing else may set a colour
        // or line width between two shapes.
        if (colour == colour_) return;
        colour_ = colour;
        text_.word(colours_[colour]);
    }

    void use_width(double width)
    {
        if (width == width_) return;
        width_ = width;
        text_.number(width).word("W");
    }

    void write_shape(const LineShape& line)
    {
        use_colour(line.colour);
        use_width(line.width);
        // The end point goes first, because L starts from the last pair: a line from (0, 0) to
        // (100, 0) becomes "100 0 0 0 L".
        text_.number(line.to.x).number(line.to.y).number(line.from.x).number(line.from.y).word("L");
    }

    // A dot is filled, so the line width is left as it was for the next line or circle.
    void write_shape(const DotShape& dot)
    {
        use_colour(dot.colour);
        text_.number(dot.centre.x).number(dot.centre.y).number(dot.diameter).word("D");
    }

    void write_shape(const CircleShape& circle)
    {
        use_colour(circle.colour);
        use_width(circle.width);
        text_.number(circle.centre.x).number(circle.centre.y).number(circle.radius).word("O");
    }

    PostScriptText text_;
    const ColourNames& colours_;
    std::optional<Rgb> colour_;
    // Not 0, so that a first line of width 0 still writes its W.
    double width_ = -1;
};

}  // namespace

std::string postscript_document(const TurtleScreen& screen, std::string_view recipe)
{
    const int width = screen.width();
    const int height = screen.height();
    const DisplayList& shapes = screen.display_list();
    const ColourNames colours(shapes);

    std::string out;
    // Only an estimate to save reallocations; the string grows past it when needed.
    out.reserve(1024 + shapes.size() * 24);
    append_header(out, width, height, recipe);
    colours.define_all(out);
    append_setup(out, width, height);

    PostScriptText text(out);
    text.components(screen.background()).word("setrgbcolor");
    // Fill and clip come before the translate, while the origin is still the page's lower left
    // corner. For 980 × 700 it then moves to 490 350.
    text.number(0).number(0).number(width).number(height).word("rectfill");
    text.number(0).number(0).number(width).number(height).word("rectclip");
    // The turtle frame has its origin in the middle of the page.
    text.number(width / 2.0).number(height / 2.0).word("translate");
    out += "1 setlinecap 1 setlinejoin\n";

    ShapeWriter writer(out, colours);
    for (const Shape& shape : shapes) writer.write(shape);

    out +=
        "showpage\n"
        "%%Trailer\n"
        "%%EOF\n";
    return out;
}

}  // namespace quillory
