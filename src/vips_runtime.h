#pragma once

namespace quillory {

// Starts libvips once per process, quietly and without its operation cache,
// before the first image is read or written. Throws std::runtime_error when
// the library cannot start.
void ensure_vips_started();

}  // namespace quillory
