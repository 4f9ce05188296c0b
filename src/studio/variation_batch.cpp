/*
 * Draws a list of recipes on a thread pool and reports each result on the batch's own thread. A
 * worker shares only the atomic cancel flag with the batch and posts its result as a queued call,
 * so the counters and signals need no lock. The batch ends once, when every recipe has answered or
 * on a cancel, whichever comes first.
 */
#include "variation_batch.h"

#include <QThread>

#include <algorithm>
#include <exception>

#include "drawing/random.h"
#include "files/picture_thumbnail.h"

namespace quillory {

std::vector<Recipe> VariationBatch::make_recipes(const std::string& style,
                                                 const std::string& parameter,
                                                 const Palette& palette, int count)
{
    std::vector<Recipe> recipes;
    for (int index = 0; index < count; ++index) {
        Recipe recipe;
        recipe.style = style;
        recipe.parameter = parameter;
        recipe.seed = random_engine()();
        recipe.position = 0;
        recipe.palette = palette;
        recipes.push_back(std::move(recipe));
    }
    return recipes;
}

VariationBatch::VariationBatch(std::vector<Recipe> recipes, int thumbnail_width, QObject* parent)
    : QObject(parent), recipes_(std::move(recipes))
{
    threads_.setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
    for (const Recipe& recipe : recipes_) {
        threads_.start([this, recipe, thumbnail_width] {
            QImage thumbnail;
            QString failure;
            // The flag is read once, before the drawing: a picture already begun is drawn to its
            // end, and a skipped one still answers, with a null image.
            if (!cancelled_) {
                try {
                    thumbnail = thumbnail_of_recipe(recipe, thumbnail_width);
                } catch (const std::exception& error) {
                    failure = QString::fromUtf8(error.what());
                }
            }
            // Queued, so that no signal can come before the constructor has returned and the
            // caller has had its chance to connect.
            QMetaObject::invokeMethod(
                this, [=, this] { take_drawn(recipe, thumbnail, failure); }, Qt::QueuedConnection);
        });
    }
    // With no recipes no worker would ever answer, so the end is posted here.
    if (recipes_.empty())
        QMetaObject::invokeMethod(this, &VariationBatch::finish, Qt::QueuedConnection);
}

VariationBatch::~VariationBatch()
{
    // The order matters: the flag stops tasks about to draw, clear drops those not started, and
    // the wait keeps the members alive for those still running.
    cancelled_ = true;
    threads_.clear();
    threads_.waitForDone();
}

void VariationBatch::cancel()
{
    if (!running_) return;
    cancelled_ = true;
    finish();
}

void VariationBatch::take_drawn(const Recipe& recipe, const QImage& thumbnail,
                                const QString& failure)
{
    ++answered_;
    if (!running_) return;
    // Failures count as answered but not as done, and the first reason is kept: nine recipes with
    // one failure end with answered_ 9 and done_ 8.
    if (failure.isEmpty()) {
        ++done_;
        Q_EMIT picture_ready(recipe, thumbnail);
    } else if (failure_.isEmpty()) {
        failure_ = failure;
    }
    if (answered_ == total()) finish();
}

void VariationBatch::finish()
{
    if (!running_) return;
    // Cleared before the signal, so that a slot sees the batch as ended and a cancel from it does
    // nothing.
    running_ = false;
    Q_EMIT finished();
}

}  // namespace quillory
