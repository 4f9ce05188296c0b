/*
 * Saves single files and whole sets into real temporary folders and checks what is left there,
 * mostly by the folder's full listing, so that a stray file fails a test as surely as wrong
 * contents do. Disk trouble is staged by handing AtomicFileWriter a write function that reports a
 * full disk or kills the process. Cleanup of leftovers depends on name, kind, owner and age, so
 * the tests set modification times back instead of waiting.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "files/atomic_file_writer.h"
#include "files/temporary_file.h"
#include "test_support.h"

namespace quillory {
namespace {

// Every entry of `folder`, hidden ones too, by name.
QStringList entries_of(const QString& folder)
{
    // Hidden is needed because the program's temporaries start with a dot, and System because QDir
    // lists broken links only with it. The sort by name lets the result be compared with a fixed
    // list.
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Sets an entry's modification time `seconds` back, a link's own too.
void age_entry(const QString& path, int seconds)
{
    const timespec then{.tv_sec = ::time(nullptr) - seconds, .tv_nsec = 0};
    const timespec times[2] = {then, then};
    // Without AT_SYMLINK_NOFOLLOW the link case would age the picture behind the link, and the
    // link would then be kept for being fresh, not for being a link. A failed ASSERT leaves only
    // this helper; the calling test goes on.
    ASSERT_EQ(
        ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0);
}

// Keeps the order of entries_of, so the two lists can be compared directly when a folder holds
// nothing but temporaries.
QStringList temporaries_in(const QString& folder)
{
    QStringList found;
    for (const QString& name : entries_of(folder)) {
        if (is_temporary_file_name(QFile::encodeName(name).toStdString())) found << name;
    }
    return found;
}

// Sixteen lower-case hexadecimal digits between prefix and suffix. The cases below change the
// letter case or the length to show that a near miss is left alone.
const QString OURS = QStringLiteral(".quillory-0123456789abcdef.part");

// What the start-up cleanup may remove: only its own leftovers.
struct CleanupCase {
    // Becomes part of the test's name, so it has to be unique and made of letters, digits and
    // underscores.
    const char* what;
    QString name;
    int age_seconds;
    enum { FILE, LINK, OTHER_USERS_FILE } kind;
    bool removed;
};

class StaleTemporaryCleanup : public ::testing::TestWithParam<CleanupCase> {};

TEST_P(StaleTemporaryCleanup, RemovesOnlyTheProgramsOwnStaleTemporaries)
{
    const CleanupCase& entry = GetParam();
    QTemporaryDir folder;
    const QString path = folder.filePath(entry.name);
    // Serves as the link's target and as a bystander: it must survive in every case, also when the
    // entry beside it is removed.
    testing::write_file(folder.filePath("picture.png"), "picture");
    if (entry.kind == CleanupCase::LINK) {
        ASSERT_TRUE(QFile::link(folder.filePath("picture.png"), path));
    } else {
        testing::write_file(path, "bytes");
    }
    // chown runs only for this kind. Where it is refused the file still belongs to the user
    // running the test and would rightly be removed, so the case is skipped before the cleanup.
    if (entry.kind == CleanupCase::OTHER_USERS_FILE &&
        ::chown(QFile::encodeName(path).constData(), 65534, 65534) != 0) {
        GTEST_SKIP() << "only root can give a file to another user";
    }
    age_entry(path, entry.age_seconds);

    EXPECT_EQ(remove_stale_temporary_files(QFile::encodeName(folder.path()).toStdString()),
              entry.removed ? 1 : 0);
    // exists() follows links and is false for one whose target is gone; isSymLink() counts such a
    // link as still there.
    EXPECT_EQ(QFileInfo(path).exists() || QFileInfo(path).isSymLink(), !entry.removed);
    EXPECT_TRUE(QFileInfo::exists(folder.filePath("picture.png")));
}

INSTANTIATE_TEST_SUITE_P(
    Entries, StaleTemporaryCleanup,
    ::testing::Values(
        CleanupCase{"stale", OURS, 120, CleanupCase::FILE, true},
        CleanupCase{"fresh", OURS, 5, CleanupCase::FILE, false},
        CleanupCase{"link", OURS, 120, CleanupCase::LINK, false},
        CleanupCase{"other_user", OURS, 120, CleanupCase::OTHER_USERS_FILE, false},
        CleanupCase{"users_part", ".holiday.jpg.123.part", 120, CleanupCase::FILE, false},
        CleanupCase{"users_hidden", ".x.1.part", 120, CleanupCase::FILE, false},
        CleanupCase{"users_plain", "scan.2.part", 120, CleanupCase::FILE, false},
        CleanupCase{"near_miss", ".quillory-0123456789ABCDEF.part", 120, CleanupCase::FILE, false},
        CleanupCase{"too_short", ".quillory-123.part", 120, CleanupCase::FILE, false}),
    [](const ::testing::TestParamInfo<CleanupCase>& info) { return info.param.what; });

TEST(AtomicFileWriter, ReplacesASymbolicLinkInsteadOfFollowingIt)
{
    QTemporaryDir folder;
    const QString target = folder.filePath("target");
    const QString link = folder.filePath("link.png");
    testing::write_file(target, "old");
    ASSERT_TRUE(QFile::link(target, link));
    AtomicFileWriter().save(link, "new");
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_EQ(testing::read_file(link), "new");
    EXPECT_EQ(testing::read_file(target), "old");
    // The former link and its old target, with no temporary beside them.
    EXPECT_EQ(entries_of(folder.path()).size(), 2);
}

// Any name the file system takes can be saved: the temporary's name does not
// grow with it.
TEST(AtomicFileWriter, SavesNamesUpToTheFileSystemsLimit)
{
    QTemporaryDir folder;
    // 251 one-byte letters and a four-byte suffix make 255 bytes, the usual limit for one name on
    // Linux. The extra "x" further down makes 256, which has to fail.
    const QString longest = QString(251, 'a');
    AtomicFileWriter().save(folder.filePath(longest + ".gpl"), "palette");
    const QString saved = AtomicFileWriter().save_new_set(folder.filePath(QString(251, 'b')),
                                                          {{".png", "png"}, {".jpg", "jpg"}}, {});
    EXPECT_EQ(testing::read_file(folder.filePath(longest + ".gpl")), "palette");
    EXPECT_EQ(testing::read_file(saved + ".jpg"), "jpg");
    try {
        AtomicFileWriter().save(folder.filePath(longest + "x.gpl"), "palette");
        ADD_FAILURE() << "a 256-byte name was saved";
    } catch (const std::runtime_error& error) {
        // The user reads this message, so its Finnish wording, that the name is too long, is part
        // of what is checked.
        EXPECT_TRUE(QString::fromUtf8(error.what()).endsWith("nimi on liian pitkä."))
            << error.what();
    }
    EXPECT_TRUE(temporaries_in(folder.path()).isEmpty());
}

// Two writers that share nothing but the folder, saving sets under one base
// name at once, as two windows do within the same second.
TEST(AtomicFileWriter, TwoWritersAtOnceSaveEverySetWholeUnderItsOwnName)
{
    constexpr int SETS = 200;
    QTemporaryDir folder;
    const QString base = folder.filePath("dot_art-20261216-101500");
    const QStringList suffixes{".ps", ".png", ".jpg"};
    const auto save_sets = [&](char writer) {
        // Each thread has a writer of its own, so only the file system can settle which of them
        // gets a name.
        const AtomicFileWriter files;
        for (int index = 0; index < SETS; ++index) {
            // The tag, such as a0 or b199, goes into all three files of a set. Files of two sets
            // mixed under one name would therefore show as different tags.
            const QByteArray tag = writer + QByteArray::number(index);
            (void)files.save_new_set(base, {{".ps", tag}, {".png", tag}, {".jpg", tag}}, suffixes);
        }
    };
    std::thread first(save_sets, 'a');
    std::thread second(save_sets, 'b');
    first.join();
    second.join();

    QSet<QByteArray> tags;
    // The first set gets the bare base name and later ones -2, -3 and so on up to -400; a gap in
    // the numbers would fail here.
    for (int number = 1; number <= 2 * SETS; ++number) {
        const QString set = number == 1 ? base : base + '-' + QString::number(number);
        const QByteArray tag = testing::read_file(set + ".ps");
        EXPECT_EQ(testing::read_file(set + ".png"), tag) << set.toStdString();
        EXPECT_EQ(testing::read_file(set + ".jpg"), tag) << set.toStdString();
        tags.insert(tag);
    }
    // 400 different tags under 400 names mean that no set was lost or overwritten by the other
    // thread.
    EXPECT_EQ(tags.size(), 2 * SETS);
    EXPECT_EQ(entries_of(folder.path()).size(), 3 * 2 * SETS);
}

// A name of the set that someone else's entry holds moves the whole set on;
// nothing of it is left under the taken number.
TEST(AtomicFileWriter, SetMovesOnWholeWhenOneOfItsNamesIsTaken)
{
    QTemporaryDir folder;
    const QString base = folder.filePath("circle_art-20261216-101500");
    testing::write_file(base + ".jpg", "the user's own");
    const QString saved = AtomicFileWriter().save_new_set(
        base, {{".ps", "ps"}, {".png", "png"}, {".jpg", "jpg"}}, {});
    // Only the .jpg was taken under the bare name, yet the .ps and .png move to -2 with it.
    EXPECT_EQ(saved, base + "-2");
    EXPECT_EQ(testing::read_file(base + ".jpg"), "the user's own");
    EXPECT_EQ(entries_of(folder.path()),
              QStringList({"circle_art-20261216-101500-2.jpg", "circle_art-20261216-101500-2.png",
                           "circle_art-20261216-101500-2.ps", "circle_art-20261216-101500.jpg"}));
}

TEST(AtomicFileWriter, FailedSetLeavesNoneOfItsFiles)
{
    QTemporaryDir folder;
    // Fails the way write(2) does, with -1 and errno set, but only for the bytes of the .jpg. The
    // other two files of the set can be written, so there is something to take back.
    const AtomicFileWriter full_disk([](int file, const char* bytes, std::size_t size) -> ssize_t {
        if (QByteArray(bytes, static_cast<qsizetype>(size)) != "jpg")
            return ::write(file, bytes, size);
        errno = ENOSPC;
        return -1;
    });
    EXPECT_THROW((void)full_disk.save_new_set(
                     folder.filePath("set"), {{".ps", "ps"}, {".png", "png"}, {".jpg", "jpg"}}, {}),
                 std::runtime_error);
    EXPECT_TRUE(entries_of(folder.path()).isEmpty());
}

// A save killed after writing and before publishing leaves only a temporary
// of the program's own, never a file under a final name, and the next save
// into that folder takes it away.
TEST(AtomicFileWriter, KilledSaveLeavesNothingOnceTheNextSaveHasRun)
{
    QTemporaryDir folder;
    const QString set = folder.filePath("walk");
    // The save runs in a child process because SIGKILL would otherwise end the test program
    // itself.
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        const AtomicFileWriter dying([](int file, const char* bytes, std::size_t size) {
            const ssize_t written = ::write(file, bytes, size);
            // Killing comes after the real write, so the bytes are already in the temporary.
            // SIGKILL cannot be caught, so no destructor or handler gets to tidy up.
            if (QByteArray(bytes, static_cast<qsizetype>(size)) == "jpg") ::raise(SIGKILL);
            return written;
        });
        (void)dying.save_new_set(set, {{".ps", "ps"}, {".png", "png"}, {".jpg", "jpg"}}, {});
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Had the child got through the save, it would have left by _exit and not by a signal, and the
    // checks below would prove nothing.
    ASSERT_TRUE(WIFSIGNALED(status));
    const QStringList left = temporaries_in(folder.path());
    EXPECT_EQ(left.size(), 3);
    EXPECT_EQ(entries_of(folder.path()), left);  // no file of the set under its name

    // Leftovers only seconds old are kept, as the "fresh" case shows, so these are aged before the
    // next save is to remove them.
    for (const QString& name : left) age_entry(folder.filePath(name), 120);
    AtomicFileWriter().save(folder.filePath("kept.gpl"), "palette");
    EXPECT_EQ(entries_of(folder.path()), QStringList{"kept.gpl"});
}

}  // namespace
}  // namespace quillory
