#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <array>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "drawing/display_list.h"
#include "photo/pixel_image.h"
#include "user_dialogs.h"

// Texts in test failures read as text, not as bytes. (Qt's own namespace is
// the global one, where lookup finds this.)
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace quillory {

// Sizes in test failures read as width × height.
inline void PrintTo(const ImageSize& size, std::ostream* out)
{
    *out << size.width << " × " << size.height;
}

}  // namespace quillory

namespace quillory::testing {

// The folder of the shared test photos (QUILLORY_TEST_PHOTOS), with a file
// name appended. Only tests about those real photos use it, and they skip
// themselves when the folder is missing (see skip_without_test_photos).
QString test_photo(const QString& file_name);

// Why the shared test photos cannot be used, or an empty text when they can.
QString missing_test_photos();

// "Some photo" for tests that need one, made here: a 600 × 400 PNG whose hue
// runs across and lightness down, so its palette is full; written once per
// test process and kept for its whole run.
QString some_photo();

// A file with an image's name that holds text, written once per process.
QString text_named_as_image();

// Writes `bytes` to `path`, replacing it.
void write_file(const QString& path, const QByteArray& bytes);

// The whole of the file at `path`; empty when it cannot be read.
[[nodiscard]] QByteArray read_file(const QString& path);

// How far two pixels' colours are apart, channel by channel (red, green, blue).
std::array<int, 3> channel_differences(QRgb first, QRgb second);

// The mean of channel_differences over every pixel of two images of one size.
double mean_channel_difference(const QImage& first, const QImage& second);

// The share of pixels, from 0 to 1, where two images of one size, each
// blurred by a 3 × 3 box, differ by more than `threshold` in some channel.
// An edge that one renderer puts half a pixel from the other's moves the
// blurred colour by a sixth of the edge's contrast; a shape missing, added,
// outlined or of another colour moves it by a third or more.
double share_of_blurred_pixels_apart(const QImage& first, const QImage& second, int threshold);

// `text` as a test name accepts it: letters and digits kept, anything else "_".
std::string identifier(std::string_view text);

// Names a parameterised case after its row's `name` ("clipped ring" →
// clipped_ring), so that test names read and stay the same from run to run.
struct CaseName {
    template <typename Info>
    std::string operator()(const Info& info) const
    {
        return identifier(info.param.name);
    }
};

// The first page of a PostScript or PDF file as Ghostscript renders it at
// one pixel per point, antialiased; a null image when it fails.
QImage ghostscript_page(const QString& path);

// An SVG file as librsvg renders it; a null image when it fails.
QImage rsvg_picture(const QString& path);

// An SVG file as ImageMagick's own renderer (MSVG) draws it, never librsvg;
// a null image when it fails.
QImage imagemagick_svg_picture(const QString& path);

// The first page of a PDF file as poppler renders it at one pixel per point;
// a null image when it fails.
QImage poppler_page(const QString& path);

// A PDF file's document information as poppler's pdfinfo reads it: the value
// of `field` ("Title", "Producer"), decoded to UTF-8; a null text when the
// file has none or pdfinfo fails.
QString pdf_information(const QString& path, const QString& field);

// `value` as four bytes, most significant first, as PNG and JPEG write numbers.
QByteArray big_endian(std::uint32_t value);

// A PNG chunk of `type` holding `data`: its length, type, data and checksum.
QByteArray png_chunk(const QByteArray& type, const QByteArray& data);

// `image` encoded as "PNG" or "JPG".
QByteArray encoded(const QImage& image, const char* format);

// The shapes of one kind in a display list, in drawing order.
template <typename ShapeKind>
std::vector<ShapeKind> shapes_of(const DisplayList& list)
{
    std::vector<ShapeKind> found;
    for (const Shape& shape : list) {
        if (const auto* match = std::get_if<ShapeKind>(&shape)) found.push_back(*match);
    }
    return found;
}

// Dialogs that answer from a script and remember the errors they showed.
class ScriptedDialogs : public UserDialogs {
public:
    QStringList paths_to_choose;  // taken one per dialog; none left means cancel
    QStringList errors_shown;
    // Taken one per question about an unsaved picture; none left means cancel.
    QList<UnsavedPictureChoice> close_answers;
    int close_questions = 0;

    // Taken one per save dialog; none left means cancel.
    QList<SaveAnswer> save_answers;
    QStringList picture_folders_offered;
    // Taken one per question about replacing a file; none left means no.
    QList<bool> replace_answers;
    QStringList replace_questions;
    // Taken one per print dialog: the PDF file the printer then writes;
    // none left means cancel.
    QStringList print_files;

    QString choose_image_path() override;
    QString choose_picture_path(const QString& folder) override;
    SaveAnswer choose_save_path(const QString& proposed, const QString& filters) override;
    bool confirm_replacing(const QString& path) override;
    void show_error(const QString& message) override;
    UnsavedPictureChoice ask_about_unsaved_picture() override;
    bool choose_printer(QPrinter& printer) override;
};

}  // namespace quillory::testing

namespace quillory::testing {

// Points HOME at a fresh empty folder for as long as it lives.
class TemporaryHome {
public:
    TemporaryHome();
    ~TemporaryHome();
    TemporaryHome(const TemporaryHome&) = delete;
    TemporaryHome& operator=(const TemporaryHome&) = delete;

    [[nodiscard]] QString path() const;
    [[nodiscard]] QString exports() const;  // where exports go
    // Names of the files in the export folder, sorted.
    [[nodiscard]] QStringList exported_files() const;

private:
    QByteArray previous_;
    std::unique_ptr<QTemporaryDir> folder_;
};

}  // namespace quillory::testing
