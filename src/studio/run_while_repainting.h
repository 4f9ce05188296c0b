#pragma once

#include <QCoreApplication>

#include <chrono>
#include <future>
#include <utility>

namespace quillory {

// How long the window waits between two turns of its event loop while work
// runs beside it: often enough for its paint events to look alive.
inline constexpr std::chrono::milliseconds REPAINT_INTERVAL{15};

// Runs `work` (which touches no widget) on a thread of its own and returns
// what it returns, or throws what it threw. Meanwhile the GUI thread handles
// its events, so that the window repaints; called within BusyState, whose
// disabled controls and checks drop the input that arrives then.
template <typename Work>
auto run_while_repainting(Work&& work)
{
    auto result = std::async(std::launch::async, std::forward<Work>(work));
    while (result.wait_for(REPAINT_INTERVAL) != std::future_status::ready) {
        QCoreApplication::processEvents();
    }
    return result.get();
}

}  // namespace quillory
