#include "file_manager.h"

#include <QProcess>

namespace quillory {

void show_in_file_manager(const QString& folder, QObject* context, std::function<void()> on_failure)
{
    // No parent: a QProcess ends its program when it goes, and the file
    // manager that xdg-open may still be running must outlive the window.
    auto* opener = new QProcess;
    opener->setProgram(QStringLiteral("xdg-open"));
    opener->setArguments({folder});
    opener->setStandardOutputFile(QProcess::nullDevice());
    opener->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(opener, &QProcess::finished, context,
                     [opener, on_failure](int exit_code, QProcess::ExitStatus status) {
                         opener->deleteLater();
                         if (status != QProcess::NormalExit || exit_code != 0) on_failure();
                     });
    QObject::connect(opener, &QProcess::errorOccurred, context,
                     [opener, on_failure](QProcess::ProcessError error) {
                         if (error != QProcess::FailedToStart) return;
                         opener->deleteLater();
                         on_failure();
                     });
    opener->start();
}

}  // namespace quillory
