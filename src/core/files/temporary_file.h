#pragma once

#include <chrono>
#include <string>

namespace quillory {

// A file being written under a temporary name of the program's own in the
// folder where it is to appear, and then published under its final name at
// once. Until it is published, a person or another program sees nothing of
// it but a hidden ".quillory-….part" entry, which goes when the object does.
//
// The temporary name does not grow with the final one, so every final name
// the file system takes (up to 255 bytes) can be saved.
class TemporaryFile {
public:
    // Creates a new, empty temporary file in `folder` ("" for the working
    // folder), never a link or a file someone else made. On failure
    // `descriptor()` is negative and errno says why.
    explicit TemporaryFile(const std::string& folder);
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // The open file to write to, or -1 when it could not be made.
    [[nodiscard]] int descriptor() const { return descriptor_; }

    // Puts the written bytes on disk and closes the file; false with errno set
    // when the disk refused them.
    [[nodiscard]] bool sync_and_close();

    // Gives the file `final_path`, replacing whatever entry had that name (a
    // symbolic link itself, never what it points to); false with errno set.
    [[nodiscard]] bool publish_replacing(const std::string& final_path);

    // Gives the file `final_path` only while no entry has that name, so that
    // of two writers only one gets it; false with errno set (EEXIST when the
    // name is taken).
    [[nodiscard]] bool publish_new(const std::string& final_path);

    // Takes a published file back under its temporary name, so that it goes
    // with this object; for a set of files that could not be published whole.
    void unpublish();

private:
    std::string temporary_path_;
    std::string published_path_;
    int descriptor_ = -1;
    bool created_ = false;
};

// Whether `name` is one that TemporaryFile gives: ".quillory-" with sixteen
// hexadecimal digits and ".part", a name no person or other program chooses.
[[nodiscard]] bool is_temporary_file_name(const std::string& name);

// Removes from `folder` the temporary files that a save killed midway left
// behind: regular files of the temporary name, owned by this user and
// untouched for longer than `age` (a live save takes well under a second).
// Links, folders and everyone else's files stay. Returns how many it
// removed; a missing or unreadable folder holds none.
int remove_stale_temporary_files(const std::string& folder,
                                 std::chrono::seconds age = std::chrono::minutes(1));

}  // namespace quillory
