#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <QThreadPool>

#include <atomic>
#include <string>
#include <vector>

#include "base/colour.h"
#include "recipe/recipe.h"

namespace quillory {

// A batch of variations: pictures of one style, parameter and palette, each
// with a seed of its own, drawn on threads beside the window, each reported
// as soon as it is ready. Cancelling reports nothing more.
class VariationBatch : public QObject {
    Q_OBJECT
public:
    // How many pictures a batch draws: a 3 × 3 choice.
    static constexpr int SIZE = 9;

    // `count` recipes of `style` with `parameter` and `palette`, each at the
    // start of a seed taken now from the process-wide generator (which moves
    // on by `count`), so that the seeds are decided on the calling thread.
    [[nodiscard]] static std::vector<Recipe> make_recipes(const std::string& style,
                                                          const std::string& parameter,
                                                          const Palette& palette, int count = SIZE);

    // Starts drawing `recipes` at once, with thumbnails `thumbnail_width`
    // pixels wide.
    VariationBatch(std::vector<Recipe> recipes, int thumbnail_width, QObject* parent = nullptr);
    // Cancels the batch and waits for the pictures being drawn.
    ~VariationBatch() override;

    // Reports nothing more: the pictures not yet reported are dropped, those
    // being drawn finish unseen. Announces finished at once.
    void cancel();

    [[nodiscard]] bool running() const { return running_; }
    // Pictures reported so far, and how many the batch draws.
    [[nodiscard]] int done() const { return done_; }
    [[nodiscard]] int total() const { return static_cast<int>(recipes_.size()); }
    // Why a picture could not be drawn, or empty.
    [[nodiscard]] const QString& failure() const { return failure_; }

Q_SIGNALS:
    // A picture of the batch is drawn: its recipe and its thumbnail.
    void picture_ready(const Recipe& recipe, const QImage& thumbnail);
    // Every picture is reported (or failed), or the batch was cancelled.
    void finished();

private:
    void take_drawn(const Recipe& recipe, const QImage& thumbnail, const QString& failure);
    void finish();

    std::vector<Recipe> recipes_;
    std::atomic<bool> cancelled_ = false;
    bool running_ = true;
    int done_ = 0;
    int answered_ = 0;
    QString failure_;
    QThreadPool threads_;
};

}  // namespace quillory
