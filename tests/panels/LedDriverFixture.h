#pragma once
// Helpers for the LED driver panel tests: a board with the probe devices and the drivers under
// test, the panel opened on it, the export dialog answered with a chosen file, and a file write
// that fails because no file may grow past a few bytes.

#include "PanelFixture.h"

#include "core/FileDialogs.h"

#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <sys/resource.h>

namespace tarrow::test {

inline QString withProbes(const QString &devices) { return QStringLiteral("REGFILE 0xD0\nREGFILE 0x56\n") + devices; }

struct LedDriverFixture {
    explicit LedDriverFixture(const QString &devices, const QString &className) : tb(withProbes(devices))
    {
        files::setFileDialogHandler([this](const files::FileDialogRequest &r) {
            dialogs << r.filter + QLatin1Char('|') + r.defaultSuffix;
            return chosenFile;
        });
        tb.main().show();
        w = openPanel(tb, className);
        tb.clearRecord();
    }
    ~LedDriverFixture() { files::setFileDialogHandler(nullptr); }

    template <class T = QWidget> T *c(const QString &name) { return child<T>(w, name); }
    QStringList sent() { const QStringList t = transfers(tb.requests()); tb.clearRecord(); return t; }
    // Triggers a menu action of the panel by object name.
    void trigger(const QString &action) { w->findChild<QAction *>(action)->trigger(); }
    QString path(const QString &name) const { return dir.filePath(name); }

    TestBoard tb;
    QWidget *w = nullptr;
    QTemporaryDir dir;
    QString chosenFile;
    QStringList dialogs;
};

inline QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs f while no file may grow past limit bytes (the write of a longer file fails).
template <class F> void withFileSizeLimit(rlim_t limit, F f)
{
    struct rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    auto *previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = limit;
    setrlimit(RLIMIT_FSIZE, &small);
    f();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
}

}  // namespace tarrow::test
