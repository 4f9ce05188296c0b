#pragma once

#include <span>
#include <string>
#include <string_view>

namespace quillory {

// Where a picture's recipe line (recipe_json) sits in each file the program
// writes. Each writer below puts the line in; recipe_text_in finds it again.
//
// PNG: a text chunk named "quillory-recipe". A tool that copies the file may
// add chunks of its own, compress it (zTXt, iTXt) or move it after the pixels.
inline constexpr std::string_view PNG_RECIPE_KEY = "quillory-recipe";
// libvips' name for that chunk, as its PNG saver takes it: it writes a field
// named png-comment-N-KEY as a text chunk named KEY.
inline constexpr const char* PNG_RECIPE_FIELD = "png-comment-0-quillory-recipe";

// The data of the tEXt chunk that holds `recipe`: its name, a zero byte, the line.
[[nodiscard]] std::string png_recipe_chunk_data(std::string_view recipe);

// JPEG: the property quillory:recipe of an XMP packet in an APP1 segment. A
// tool may put packets of its own before it, or write it as an attribute.
// PDF: the same packet as the document's metadata stream, uncompressed, so
// that it is found by its packet markers; a tool that rewrites the file may
// compress that stream with Flate.
// The XMP packet that holds `recipe`, its text escaped as XML.
[[nodiscard]] std::string recipe_xmp_packet(std::string_view recipe);

// PostScript: the header comment "%%QuilloryRecipe:", continued on "%%+"
// lines so that every line stays within DSC's 255 characters.
// The comment lines for `recipe`, each ending in a newline; none for an empty one.
[[nodiscard]] std::string postscript_recipe_comment(std::string_view recipe);

// SVG: a quillory:recipe element in the document's metadata element.
// That metadata element holding `recipe`, escaped as XML, ending in a
// newline; none for an empty one.
[[nodiscard]] std::string svg_recipe_metadata(std::string_view recipe);

// The recipe line of an exported PNG, JPEG, PostScript, SVG or PDF file, or
// the whole of a recipe file ("{…}"), the kind told by the file's first
// bytes; XML's escapes are decoded. Throws RecipeError: NO_RECIPE when the
// file holds none, RECIPE_TOO_LONG when the line is longer than
// MAX_RECIPE_BYTES (before more of it is inflated or joined), XML_TOO_DEEP
// when an SVG or XMP packet nests deeper than MAX_XML_DEPTH before it. The
// line itself is checked by parse_recipe.
[[nodiscard]] std::string recipe_text_in(std::span<const unsigned char> file);

}  // namespace quillory
