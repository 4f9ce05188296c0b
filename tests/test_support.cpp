/*
 * Gives the tests their input files, picture comparisons, outside renderers, scripted dialogs and
 * a temporary home folder. Sample files are made on first use and shared by the whole process,
 * while TemporaryHome points HOME at a fresh folder for as long as it lives. ScriptedDialogs
 * answers from queues that a test fills beforehand, and an empty queue counts as a cancelled
 * dialog. Failing to make a test file throws, whereas a renderer that fails gives a null image for
 * the caller to check.
 */
#include "test_support.h"

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtGlobal>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <stdexcept>

#include <zlib.h>

namespace quillory::testing {

QString test_photo(const QString& file_name)
{
    return QDir(QStringLiteral(QUILLORY_TEST_PHOTOS)).filePath(file_name);
}

// An empty result means that the folder exists.
QString missing_test_photos()
{
    const QString folder = QStringLiteral(QUILLORY_TEST_PHOTOS);
    if (QFileInfo(folder).isDir()) return {};
    return "the shared test photos are not in " + folder +
           " (set the CMake cache variable QUILLORY_TEST_PHOTOS)";
}

namespace {

// A folder for the files made once per test process.
const QTemporaryDir& made_files()
{
    // Created on first use and removed when the process ends, so paths inside it stay valid for
    // every test.
    static const QTemporaryDir folder;
    return folder;
}

}  // namespace

QString some_photo()
{
    // The initializer runs once and later calls return the same path, so a test that wants to
    // alter the photo must work on a copy.
    static const QString path = [] {
        QImage image(600, 400, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // Hue runs from 0 to 358 across and lightness from 40 to 219 downwards, which
                // gives the photo many different colours.
                image.setPixelColor(
                    x, y,
                    QColor::fromHsl(x * 359 / image.width(), 200, 40 + y * 180 / image.height()));
            }
        }
        const QString file = made_files().filePath(QStringLiteral("some_photo.png"));
        write_file(file, encoded(image, "PNG"));
        return file;
    }();
    return path;
}

QString text_named_as_image()
{
    static const QString path = [] {
        const QString file = made_files().filePath(QStringLiteral("notes.jpg"));
        // The name promises a JPEG but the bytes are text, so it is reading the contents that
        // fails.
        write_file(file, "Muistiinpanoja, ei kuvaa.\n");
        return file;
    }();
    return path;
}

void write_file(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A short write counts as a failure too. Throwing ends the test here, before it can go on with
    // a damaged file.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        throw std::runtime_error("cannot write test file " + path.toStdString());
    }
}

QByteArray read_file(const QString& path)
{
    QFile file(path);
    // An unreadable file and an empty one give the same result.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::string identifier(std::string_view text)
{
    std::string name(text);
    for (char& letter : name) {
        // "save and close" becomes save_and_close. The cast is needed because std::isalnum() is
        // undefined for negative values, which the bytes of non-ASCII letters can be.
        if (!std::isalnum(static_cast<unsigned char>(letter))) letter = '_';
    }
    return name;
}

std::array<int, 3> channel_differences(QRgb first, QRgb second)
{
    return {std::abs(qRed(first) - qRed(second)), std::abs(qGreen(first) - qGreen(second)),
            std::abs(qBlue(first) - qBlue(second))};
}

double mean_channel_difference(const QImage& first, const QImage& second)
{
    // Both images need the same, non-empty size: the loops and the divisor use the first one's.
    // Black against white gives 255.
    long long sum = 0;
    for (int y = 0; y < first.height(); ++y) {
        for (int x = 0; x < first.width(); ++x) {
            for (const int difference :
                 channel_differences(first.pixel(x, y), second.pixel(x, y))) {
                sum += difference;
            }
        }
    }
    return static_cast<double>(sum) / (3.0 * first.width() * first.height());
}

namespace {

// The mean colour of the 3 × 3 pixels around (x, y), the image's border
// pixels repeated beyond it, each channel times 9.
std::array<int, 3> box_sum(const QImage& image, int x, int y)
{
    std::array<int, 3> sum{};
    for (int row = y - 1; row <= y + 1; ++row) {
        for (int column = x - 1; column <= x + 1; ++column) {
            // Clamping repeats the border: around (0, 0) the corner pixel counts four times, its
            // two neighbours twice each and the diagonal one once, again 9 in all.
            const QRgb pixel = image.pixel(std::clamp(column, 0, image.width() - 1),
                                           std::clamp(row, 0, image.height() - 1));
            sum[0] += qRed(pixel);
            sum[1] += qGreen(pixel);
            sum[2] += qBlue(pixel);
        }
    }
    return sum;
}

}  // namespace

double share_of_blurred_pixels_apart(const QImage& first, const QImage& second, int threshold)
{
    long long apart = 0;
    for (int y = 0; y < first.height(); ++y) {
        for (int x = 0; x < first.width(); ++x) {
            const std::array<int, 3> one = box_sum(first, x, y);
            const std::array<int, 3> other = box_sum(second, x, y);
            for (int channel = 0; channel < 3; ++channel) {
                // The sums are 9 times the mean, so the threshold is scaled instead of dividing
                // and rounding. With a threshold of 10, sums 90 apart still pass and 91 do not.
                if (std::abs(one[channel] - other[channel]) > 9 * threshold) {
                    ++apart;
                    // One channel is enough; going on could count the same pixel up to three
                    // times.
                    break;
                }
            }
        }
    }
    return static_cast<double>(apart) / (static_cast<double>(first.width()) * first.height());
}

QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format, 95)) throw std::runtime_error("cannot encode test image");
    return bytes;
}

namespace {

// Runs `program` to make the PNG file `output`; null when it fails.
QImage rendered_by(const QString& program, const QStringList& arguments, const QString& output)
{
    QProcess process;
    process.start(program, arguments);
    // Also false when the program could not be started, so a missing tool gives a null image as
    // well.
    if (!process.waitForFinished(60000) || process.exitCode() != 0) return {};
    return QImage(output);
}

}  // namespace

QImage ghostscript_page(const QString& path)
{
    const QString output = path + ".gs.png";
    // At 72 dots per inch one point of the page becomes one pixel, as in poppler_page(), so the
    // two can be compared directly.
    return rendered_by("gs",
                       {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=png16m", "-r72",
                        "-dGraphicsAlphaBits=4", "-sOutputFile=" + output, path},
                       output);
}

QImage rsvg_picture(const QString& path)
{
    const QString output = path + ".rsvg.png";
    return rendered_by("rsvg-convert", {path, "-o", output}, output);
}

QImage imagemagick_svg_picture(const QString& path)
{
    const QString output = path + ".msvg.png";
    // Debian's own convert: another one earlier on PATH may hand SVG to librsvg.
    return rendered_by("/usr/bin/convert", {"msvg:" + path, output}, output);
}

QImage poppler_page(const QString& path)
{
    const QString output = path + ".poppler";
    // pdftoppm adds ".png" to the name itself, and -singlefile keeps it from adding a page number.
    return rendered_by("pdftoppm", {"-png", "-r", "72", "-singlefile", path, output},
                       output + ".png");
}

QString pdf_information(const QString& path, const QString& field)
{
    QProcess process;
    process.start("pdfinfo", {"-enc", "UTF-8", path});
    if (!process.waitForFinished(60000) || process.exitCode() != 0) return {};
    // The colon makes the match exact: "Page" does not find the line "Pages:".
    const QString lead = field + ':';
    for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split('\n')) {
        if (line.startsWith(lead)) return line.mid(lead.size()).trimmed();
    }
    return {};
}

QByteArray big_endian(std::uint32_t value)
{
    QByteArray bytes(4, '\0');
    // The highest byte comes first: 0x01020304 becomes 01 02 03 04, with shifts of 24, 16, 8 and
    // 0.
    for (int index = 0; index < 4; ++index)
        bytes[index] = static_cast<char>(value >> (24 - 8 * index));
    return bytes;
}

QByteArray png_chunk(const QByteArray& type, const QByteArray& data)
{
    // In a PNG chunk the checksum covers type and data, while the length counts the data alone.
    // Empty data thus gives 12 bytes: length 0, type and checksum.
    const QByteArray typed = type + data;
    const uLong checksum = crc32(0, reinterpret_cast<const Bytef*>(typed.constData()),
                                 static_cast<uInt>(typed.size()));
    return big_endian(static_cast<std::uint32_t>(data.size())) + typed +
           big_endian(static_cast<std::uint32_t>(checksum));
}

QString ScriptedDialogs::choose_image_path()
{
    return paths_to_choose.isEmpty() ? QString() : paths_to_choose.takeFirst();
}

QString ScriptedDialogs::choose_picture_path(const QString& folder)
{
    picture_folders_offered << folder;
    // Takes from the same queue as choose_image_path(), so a test must queue the paths of both
    // dialogs in the order they will open.
    return choose_image_path();
}

SaveAnswer ScriptedDialogs::choose_save_path(const QString&, const QString&)
{
    return save_answers.isEmpty() ? SaveAnswer() : save_answers.takeFirst();
}

bool ScriptedDialogs::confirm_replacing(const QString& path)
{
    replace_questions << path;
    // Without a scripted answer the reply is no, and the check for an empty list keeps takeFirst()
    // from being called on one.
    return !replace_answers.isEmpty() && replace_answers.takeFirst();
}

void ScriptedDialogs::show_error(const QString& message)
{
    errors_shown << message;
}

UnsavedPictureChoice ScriptedDialogs::ask_about_unsaved_picture()
{
    ++close_questions;
    return close_answers.isEmpty() ? UnsavedPictureChoice::CANCEL : close_answers.takeFirst();
}

bool ScriptedDialogs::choose_printer(QPrinter& printer)
{
    if (print_files.isEmpty()) return false;
    // Prints to a PDF file, so no printer is needed.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(print_files.takeFirst());
    return true;
}

TemporaryHome::TemporaryHome()
    : previous_(qgetenv("HOME")), folder_(std::make_unique<QTemporaryDir>())
{
    // Whatever looks up the home folder must do so after this; StudioFixture declares its home
    // before the studio for that reason.
    qputenv("HOME", folder_->path().toUtf8());
}

TemporaryHome::~TemporaryHome()
{
    // Runs before folder_ is destroyed, so HOME is restored while the temporary folder still
    // exists.
    qputenv("HOME", previous_);
}

QString TemporaryHome::path() const
{
    return folder_->path();
}

QString TemporaryHome::exports() const
{
    return QDir(path()).filePath("QuilloryExports");
}

QStringList TemporaryHome::exported_files() const
{
    // Hidden files are listed so that leftovers show up too. A folder that was never created gives
    // an empty list.
    return QDir(exports()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

}  // namespace quillory::testing
