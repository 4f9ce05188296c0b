/*
 * Connects the palette strip and the palette menu to the document and the photo's source, and
 * reports requests about colours in the status line. Those requests go to the document, whose
 * palette_changed signal leads back to show_palette, so the strip and menu are drawn from the
 * document's state and not from the click. Colour counts take another path, through source_, and
 * the menu's check marks are then set from the count the source holds.
 */
#include "palette_choices.h"

#include <QAction>
#include <QActionGroup>

#include "palette_source.h"
#include "palette_strip.h"
#include "qt_text.h"
#include "studio_document.h"
#include "studio_settings.h"
#include "studio_window.h"

namespace quillory {

PaletteChoices::PaletteChoices(StudioWindow& window, StudioDocument& document,
                               PaletteSource& source, StudioSettings& settings)
    : window_(window), document_(document), source_(source), settings_(settings)
{
    connect(&document, &StudioDocument::palette_changed, this, &PaletteChoices::show_palette);
    connect(window.palette_strip(), &PaletteStrip::toggle_requested, this,
            &PaletteChoices::toggle_colour);
    connect(window.leave_out_near_background_action(), &QAction::triggered, this,
            &PaletteChoices::leave_out_colours_near_background);
    connect(window.take_all_colours_action(), &QAction::triggered, this,
            &PaletteChoices::take_all_colours_back);
    connect(window.colour_count_actions(), &QActionGroup::triggered, this, [this](QAction* count) {
        source_.set_colour_count(count->data().toInt());
        // The source ignores a request while the studio is busy, so the check marks are set again
        // from its count and not from the clicked action. setChecked does not emit triggered, so
        // this causes no loop.
        show_colour_count();
    });
    connect(window.more_colours_action(), &QAction::triggered, this,
            [this] { step_colour_count(1); });
    connect(window.fewer_colours_action(), &QAction::triggered, this,
            [this] { step_colour_count(-1); });
    // The signal reports only later changes, so the first state is drawn here.
    show_palette();
}

void PaletteChoices::show_palette()
{
    const PaletteSelection& palette = document_.palette();
    window_.palette_strip()->show_palette(palette.colours(), palette.in_use());
    const bool has_palette = !palette.colours().empty();
    window_.leave_out_near_background_action()->setEnabled(has_palette);
    // Enabled only while some colour is left out; with an empty palette this compares 0 < 0 and
    // stays disabled.
    window_.take_all_colours_action()->setEnabled(palette.count_in_use() <
                                                  palette.colours().size());
}

QString PaletteChoices::colours_in_use() const
{
    const PaletteSelection& palette = document_.palette();
    return QStringLiteral("Käytössä %1/%2 väriä.")
        .arg(palette.count_in_use())
        .arg(palette.colours().size());
}

void PaletteChoices::toggle_colour(int index)
{
    const auto position = static_cast<std::size_t>(index);
    const QString code = to_qstring(hex_code(document_.palette().colours().at(position)));
    // The document is changed first, so colours_in_use() below counts the result: leaving out one
    // of 8 colours in use reports 7/8.
    switch (document_.toggle_colour(position)) {
        case PaletteSelection::Toggle::LEFT_OUT:
            settings_.status_var.set(
                QStringLiteral("Väri %1 jätetty pois. %2").arg(code, colours_in_use()));
            break;
        case PaletteSelection::Toggle::TAKEN_BACK:
            settings_.status_var.set(
                QStringLiteral("Väri %1 otettu takaisin käyttöön. %2").arg(code, colours_in_use()));
            break;
        case PaletteSelection::Toggle::LAST_KEPT:
            settings_.status_var.set(
                QStringLiteral("Väriä %1 ei voi jättää pois: se on viimeinen käytössä oleva väri.")
                    .arg(code));
            break;
    }
}

void PaletteChoices::leave_out_colours_near_background()
{
    const std::size_t left_out = document_.leave_out_colours_near_background();
    settings_.status_var.set(
        left_out == 0 ? QStringLiteral("Käytössä ei ole taustan lähellä olevia värejä. %1")
                            .arg(colours_in_use())
                      : QStringLiteral("Taustan lähellä olevia värejä jätetty pois: %1. %2")
                            .arg(left_out)
                            .arg(colours_in_use()));
}

void PaletteChoices::take_all_colours_back()
{
    document_.take_all_colours_back();
    settings_.status_var.set(
        QStringLiteral("Kaikki värit otettu takaisin käyttöön. %1").arg(colours_in_use()));
}

void PaletteChoices::step_colour_count(int steps)
{
    const QList<QAction*> counts = window_.colour_count_actions()->actions();
    qsizetype current = 0;
    while (current < counts.size() && counts[current]->data().toInt() != source_.colour_count()) {
        ++current;
    }
    // With counts 8, 12 and 16 in the menu and 12 in force, current is 1: a step of 1 asks for 16,
    // a step of -1 for 8.
    const qsizetype next = current + steps;
    // A count missing from the list leaves current at the list's size; without the first test a
    // step of -1 would then pick the last entry. A step past either end does nothing.
    if (current == counts.size() || next < 0 || next >= counts.size()) return;
    source_.set_colour_count(counts[next]->data().toInt());
    show_colour_count();
}

void PaletteChoices::show_colour_count()
{
    for (QAction* count : window_.colour_count_actions()->actions()) {
        count->setChecked(count->data().toInt() == source_.colour_count());
    }
}

}  // namespace quillory
