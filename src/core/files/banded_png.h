#pragma once

#include <QByteArray>
#include <QImage>

#include <functional>

#include "files/image_notes.h"

namespace quillory {

// Draws one band of a picture into `band` (RGB32, the picture's width, its
// rows from `first_row` of the picture on). Called on several threads at
// once, each with a band of its own.
using DrawBand = std::function<void(QImage& band, int first_row)>;

// How a picture is drawn and compressed a band of rows at a time.
struct Banding {
    int threads = 1;  // drawing bands at once, the calling thread among them
    int band_rows = 256;
};

// A width × height PNG whose rows are drawn by `draw_band`, a band at a
// time, each band deflated as soon as it is drawn, on `banding.threads`
// threads (fewer when there are fewer bands). Memory: a band for each thread
// and the compressed file. The pixels are alike whatever the threads. An
// exception from drawing or compressing any band stops the others and is
// thrown again here, once every thread has ended.
[[nodiscard]] QByteArray banded_png(int width, int height, const ImageNotes& notes,
                                    const DrawBand& draw_band, Banding banding);

// The threads worth drawing a width × height PNG with: one for a picture
// that one thread draws about as soon as it could start another, else as
// many as the machine runs at once (std::thread::hardware_concurrency).
[[nodiscard]] int png_threads_for(int width, int height);

}  // namespace quillory
