#pragma once

#include <thread>

namespace quillory {

// Reads the system's font configuration (its files and font caches) on a
// thread of its own, started before the toolkit, so that the window's first
// text finds it read instead of reading it then; a second core does it while
// the toolkit connects to the display. Waits for the thread when destroyed.
class FontConfigurationLoad {
public:
    FontConfigurationLoad();
    ~FontConfigurationLoad();
    FontConfigurationLoad(const FontConfigurationLoad&) = delete;
    FontConfigurationLoad& operator=(const FontConfigurationLoad&) = delete;

private:
    std::thread thread_;
};

}  // namespace quillory
