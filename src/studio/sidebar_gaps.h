#pragma once

#include <Qt>

#include <utility>
#include <vector>

class QSpacerItem;
class QVBoxLayout;
class QWidget;

namespace quillory {

// The vertical gaps between the sidebar's controls: their specified heights,
// or half of them where a short window needs the room for the controls.
class SidebarGaps {
public:
    // Adds `widget` to `column` with `before` and `after` pixels around it.
    void add_spaced(QVBoxLayout* column, QWidget* widget, int before, int after,
                    Qt::Alignment alignment = {});

    // Halves every gap, or gives each its specified height again.
    void set_halved(bool halved);

private:
    void add_gap(QVBoxLayout* column, int height);

    std::vector<std::pair<QSpacerItem*, int>> gaps_;
};

}  // namespace quillory
