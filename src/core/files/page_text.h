#pragma once

#include <string>
#include <string_view>

#include "base/colour.h"
#include "base/decimal_text.h"
#include "drawing/display_list.h"

namespace quillory {

// Appends a page description as PostScript and PDF read it: each number
// followed by a blank, written by `append_number`, and each operator word
// ending its line.
template <void (*append_number)(std::string&, double)>
class PageText {
public:
    explicit PageText(std::string& out) : out_(out) {}

    PageText& number(double value)
    {
        append_number(out_, value);
        out_ += ' ';
        return *this;
    }

    // The colour's three components, from 0 to 1.
    PageText& components(Rgb colour)
    {
        return number(colour.red / 255.0).number(colour.green / 255.0).number(colour.blue / 255.0);
    }

    PageText& point(Point at) { return number(at.x).number(at.y); }

    PageText& word(std::string_view name)
    {
        out_ += name;
        out_ += '\n';
        return *this;
    }

private:
    std::string& out_;
};

// PostScript reads integers without a point and reals in their shortest form.
using PostScriptText = PageText<append_shortest>;
// PDF has no exponents: reals are written out in full.
using PdfContent = PageText<append_plain>;

}  // namespace quillory
