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

// How to draw a PNG of `height` rows: up to 4 × Banding{}.band_rows rows,
// in four bands alike on a thread each, whatever the cores; a taller one
// in bands of Banding{}.band_rows on as many threads as the machine runs at
// once (std::thread::hardware_concurrency).
[[nodiscard]] Banding png_banding_for(int height);

}  // namespace quillory
