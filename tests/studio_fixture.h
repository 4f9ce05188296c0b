#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>

#include <memory>

#include "palette_source.h"
#include "studio.h"
#include "test_support.h"

namespace quillory::testing {

// A studio with scripted dialogs and a temporary home folder.
class StudioFixture : public ::testing::Test {
protected:
    explicit StudioFixture(AtomicFileWriter writer = AtomicFileWriter())
    {
        auto scripted = std::make_unique<ScriptedDialogs>();
        dialogs = scripted.get();
        studio = std::make_unique<Studio>(std::move(scripted), std::move(writer));
    }

    void choose(const QString& path)
    {
        dialogs->paths_to_choose << path;
        studio->palette_source().choose_image();
    }

    QString status() { return studio->settings().status_var.get(); }

    // A photo of other colours than some_photo(), in the home folder.
    QString inverted_photo() const
    {
        QImage image(some_photo());
        image.invertPixels();
        const QString path = QDir(home.path()).filePath("inverted.png");
        image.save(path);
        return path;
    }

    // What the event loop does between two of the user's actions: widgets
    // that were replaced are destroyed now.
    static void return_to_event_loop()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    const DisplayList& drawing() { return studio->turtle_screen().display_list(); }

    TemporaryHome home;
    ScriptedDialogs* dialogs = nullptr;
    std::unique_ptr<Studio> studio;
};

}  // namespace quillory::testing
