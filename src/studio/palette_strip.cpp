#include "palette_strip.h"

#include <QAbstractButton>
#include <QColor>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

#include "base/app_constants.h"
#include "palette/visibility.h"
#include "qt_text.h"
#include "studio_look.h"

namespace quillory {
namespace {

// A swatch's square, its focus ring included, and the gap between two.
constexpr int SWATCH_SIZE = 16;
constexpr int SWATCH_GAP = 2;
// The colour's own square lies inside the focus ring.
constexpr int COLOUR_INSET = FOCUS_RING_WIDTH;
constexpr int CORNER_MARK = 5;

}  // namespace

// One colour of the strip: a check box as the window system sees it,
// checked while the colour is in use. It does not change its own state: a
// click only asks, and the palette in use decides (the last colour in use
// stays).
class Swatch : public QAbstractButton {
public:
    Swatch(Rgb colour, QWidget* parent) : QAbstractButton(parent), colour_(colour)
    {
        setCheckable(true);
        setFixedSize(SWATCH_SIZE, SWATCH_SIZE);
        setFocusPolicy(Qt::ClickFocus);
        hard_to_see_ = hard_to_see_on(colour, CANVAS_BG);
        const QString code = to_qstring(hex_code(colour));
        setToolTip(hard_to_see_ ? code + QStringLiteral(" (lähellä taustaa)") : code);
        if (hard_to_see_) setAccessibleDescription(QStringLiteral("lähellä taustaa"));
    }

    [[nodiscard]] Rgb colour() const { return colour_; }

    void set_in_use(bool in_use)
    {
        setChecked(in_use);
        setAccessibleName(
            to_qstring(hex_code(colour_)) +
            (in_use ? QStringLiteral(", käytössä") : QStringLiteral(", pois käytöstä")));
        update();
    }

protected:
    void nextCheckState() override {}

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF square =
            QRectF(rect()).adjusted(COLOUR_INSET, COLOUR_INSET, -COLOUR_INSET, -COLOUR_INSET);
        if (hasFocus()) {
            const qreal half_ring = FOCUS_RING_WIDTH / 2.0;
            painter.setPen(QPen(QColor(QString::fromLatin1(ACCENT)), FOCUS_RING_WIDTH));
            painter.drawRect(QRectF(rect()).adjusted(half_ring, half_ring, -half_ring, -half_ring));
        }
        const QColor colour(colour_.red, colour_.green, colour_.blue);
        painter.fillRect(square, isChecked() ? colour : colour.darker(250));
        painter.setPen(QPen(QColor(0x47, 0x55, 0x69), 1));
        painter.drawRect(square.adjusted(0.5, 0.5, -0.5, -0.5));
        if (hard_to_see_) paint_corner_mark(painter, square);
        if (!isChecked()) paint_cross(painter, square);
    }

private:
    // A triangle in the top right corner: the colour hardly shows on the canvas.
    static void paint_corner_mark(QPainter& painter, const QRectF& square)
    {
        QPainterPath corner;
        corner.moveTo(square.topRight());
        corner.lineTo(square.topRight() + QPointF(-CORNER_MARK, 0));
        corner.lineTo(square.topRight() + QPointF(0, CORNER_MARK));
        corner.closeSubpath();
        painter.fillPath(corner, QColor(QString::fromLatin1(ACCENT)));
    }

    // A cross over the whole square, light on a dark edge so that it shows on
    // every colour: the colour is left out.
    static void paint_cross(QPainter& painter, const QRectF& square)
    {
        const QRectF cross = square.adjusted(2, 2, -2, -2);
        for (const auto& [colour, width] :
             {std::pair{QColor(0x0f, 0x17, 0x2a), 3.5}, std::pair{QColor(0xf8, 0xfa, 0xfc), 1.5}}) {
            painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
            painter.drawLine(cross.topLeft(), cross.bottomRight());
            painter.drawLine(cross.bottomLeft(), cross.topRight());
        }
    }

    Rgb colour_;
    bool hard_to_see_ = false;
};

PaletteStrip::PaletteStrip(QWidget* parent) : QWidget(parent)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAccessibleName(QStringLiteral("Paletti"));
}

void PaletteStrip::show_palette(const Palette& palette, const std::vector<bool>& in_use)
{
    if (shows(palette)) {
        // A colour left out or taken back: the swatches stay, the keyboard on its own.
        for (std::size_t index = 0; index < swatches_.size(); ++index) {
            swatches_[index]->set_in_use(index < in_use.size() && in_use[index]);
        }
        return;
    }
    const bool had_focus =
        !swatches_.empty() && swatches_[static_cast<std::size_t>(current_)]->hasFocus();
    setFocusProxy(nullptr);
    for (Swatch* swatch : swatches_) delete swatch;
    swatches_.clear();
    // New children join the end of the window's Tab chain; each is put back
    // right after the strip, which stands alone in the chain meanwhile.
    setFocusPolicy(Qt::StrongFocus);
    QWidget* previous = this;
    for (std::size_t index = 0; index < palette.size(); ++index) {
        auto* swatch = new Swatch(palette[index], this);
        setTabOrder(previous, swatch);
        previous = swatch;
        swatch->set_in_use(index < in_use.size() && in_use[index]);
        swatch->installEventFilter(this);
        connect(swatch, &QAbstractButton::clicked, this,
                [this, index] { Q_EMIT toggle_requested(static_cast<int>(index)); });
        swatch->show();
        swatches_.push_back(swatch);
    }
    current_ = std::min(current_, std::max(swatch_count() - 1, 0));
    if (swatches_.empty()) {
        setFocusPolicy(Qt::NoFocus);
    } else {
        make_current(current_);
        if (had_focus) swatches_[static_cast<std::size_t>(current_)]->setFocus();
    }
    place_swatches();
    updateGeometry();
}

bool PaletteStrip::shows(const Palette& palette) const
{
    return std::equal(palette.begin(), palette.end(), swatches_.begin(), swatches_.end(),
                      [](Rgb colour, const Swatch* swatch) { return colour == swatch->colour(); });
}

QAbstractButton* PaletteStrip::swatch(int index) const
{
    return swatches_.at(static_cast<std::size_t>(index));
}

int PaletteStrip::columns_for(int width) const
{
    return std::max(1, (width + SWATCH_GAP) / (SWATCH_SIZE + SWATCH_GAP));
}

int PaletteStrip::heightForWidth(int width) const
{
    const int rows = (swatch_count() + columns_for(width) - 1) / columns_for(width);
    return rows == 0 ? 0 : rows * (SWATCH_SIZE + SWATCH_GAP) - SWATCH_GAP;
}

// The sidebar gives the strip a fixed width, known before the strip is first laid out.
QSize PaletteStrip::sizeHint() const
{
    return {minimumWidth(), heightForWidth(minimumWidth())};
}

QSize PaletteStrip::minimumSizeHint() const
{
    return sizeHint();
}

void PaletteStrip::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place_swatches();
}

void PaletteStrip::place_swatches()
{
    const int columns = columns_for(width());
    for (int index = 0; index < swatch_count(); ++index) {
        swatches_[static_cast<std::size_t>(index)]->move(
            (index % columns) * (SWATCH_SIZE + SWATCH_GAP),
            (index / columns) * (SWATCH_SIZE + SWATCH_GAP));
    }
}

void PaletteStrip::make_current(int index)
{
    swatches_[static_cast<std::size_t>(current_)]->setFocusPolicy(Qt::ClickFocus);
    current_ = index;
    Swatch* swatch = swatches_[static_cast<std::size_t>(index)];
    swatch->setFocusPolicy(Qt::StrongFocus);
    // The strip stands for its current swatch where the window orders its Tab stops.
    setFocusProxy(swatch);
    setFocusPolicy(Qt::StrongFocus);
}

int PaletteStrip::neighbour(int index, int key) const
{
    const int columns = columns_for(width());
    const int last = swatch_count() - 1;
    switch (key) {
        case Qt::Key_Left:
            return std::max(index - 1, 0);
        case Qt::Key_Right:
            return std::min(index + 1, last);
        case Qt::Key_Up:
            return index >= columns ? index - columns : index;
        case Qt::Key_Down:
            return index + columns <= last ? index + columns : index;
        case Qt::Key_Home:
            return 0;
        case Qt::Key_End:
            return last;
        default:
            return -1;
    }
}

bool PaletteStrip::eventFilter(QObject* watched, QEvent* event)
{
    auto* swatch = qobject_cast<QAbstractButton*>(watched);
    if (swatch == nullptr) return false;
    if (event->type() == QEvent::FocusIn) {
        const auto found = std::find(swatches_.begin(), swatches_.end(), swatch);
        if (found != swatches_.end()) make_current(static_cast<int>(found - swatches_.begin()));
        return false;
    }
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() & ~Qt::KeypadModifier) return false;
    const int next = neighbour(current_, key->key());
    if (next < 0) return false;
    make_current(next);
    swatches_[static_cast<std::size_t>(next)]->setFocus(Qt::TabFocusReason);
    return true;
}

}  // namespace quillory
