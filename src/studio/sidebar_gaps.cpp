/*
 * Builds a sidebar column with adjustable gaps, remembering each spacer with its full height.
 */
#include "sidebar_gaps.h"

#include <QSpacerItem>
#include <QVBoxLayout>

namespace quillory {

void SidebarGaps::add_spaced(QVBoxLayout* column, QWidget* widget, int before, int after,
                             Qt::Alignment alignment)
{
    add_gap(column, before);
    column->addWidget(widget, 0, alignment);
    add_gap(column, after);
}

void SidebarGaps::add_gap(QVBoxLayout* column, int height)
{
    if (height == 0) return;
    auto* gap = new QSpacerItem(0, height, QSizePolicy::Minimum, QSizePolicy::Fixed);
    column->addSpacerItem(gap);
    // The layout owns the spacer; this pointer is valid only while the layout keeps it.
    gaps_.emplace_back(gap, height);
}

void SidebarGaps::set_halved(bool halved)
{
    for (const auto& [gap, height] : gaps_) {
        // Computed from the full height, so repeated halving does not accumulate; 7 becomes 3.
        gap->changeSize(0, halved ? height / 2 : height, QSizePolicy::Minimum, QSizePolicy::Fixed);
    }
}

}  // namespace quillory
