/*
 * Starts a program detached from this process and reports why when it cannot. Unless the name
 * contains a slash, it is looked up in the current folder, then the given folders, then PATH. The
 * first existing file is run through a double fork, so the started program does not stay a child
 * of the caller. A close-on-exec pipe carries any fork or exec error back to the parent.
 */
#include "start_program.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace platform {
namespace {

QStringList candidates(const QString& name, const QStringList& folders) {
    if (name.contains(QLatin1Char('/'))) return {name};
    QStringList dirs{QDir::currentPath()};
    dirs += folders;
    // Empty PATH entries are skipped rather than read as the current folder, which is searched
    // first anyway.
    dirs += QString::fromLocal8Bit(qgetenv("PATH")).split(QLatin1Char(':'), Qt::SkipEmptyParts);
    QStringList out;
    for (const QString& dir : dirs) out.append(dir + QLatin1Char('/') + name);
    return out;
}

bool readAll(int fd, void* buf, size_t n) {
    auto* p = static_cast<char*>(buf);
    while (n > 0) {
        const ssize_t r = ::read(fd, p, n);
        if (r < 0 && errno == EINTR) continue;
        // End of file before n bytes counts as failure; for the pipe, that means no error was
        // written.
        if (r <= 0) return false;
        p += r;
        n -= static_cast<size_t>(r);
    }
    return true;
}

}  // namespace

QString errnoName(int error) {
    if (const char* name = ::strerrorname_np(error)) return QString::fromLatin1(name);
    return QStringLiteral("errno %1").arg(error);
}

StartResult startProgram(const QString& name, const QStringList& args, const QStringList& folders) {
    StartResult result;
    // The first candidate that exists decides; a file that exists but cannot run is reported
    // as such rather than skipped.
    QString chosen;
    for (const QString& c : candidates(name, folders)) {
        if (QFileInfo(c).isFile()) {
            chosen = c;
            break;
        }
    }
    if (chosen.isEmpty()) {
        result.error = ENOENT;
        result.errorName = errnoName(ENOENT);
        return result;
    }
    std::vector<std::string> argStore;
    // The first argument is the bare program name, not the path that was found.
    argStore.push_back(QFile::encodeName(QFileInfo(name).fileName()).toStdString());
    for (const QString& a : args) argStore.push_back(a.toLocal8Bit().toStdString());
    std::vector<char*> argv;
    for (auto& s : argStore) argv.push_back(s.data());
    argv.push_back(nullptr);
    const QByteArray path = QFile::encodeName(chosen);

    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        result.error = errno;
        result.errorName = errnoName(errno);
        return result;
    }
    const pid_t child = ::fork();
    if (child < 0) {
        result.error = errno;
        result.errorName = errnoName(errno);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return result;
    }
    if (child == 0) {
        // Detach through a second fork so the program is nobody's zombie, and report the
        // exec failure, if any, through the pipe.
        ::close(pipeFds[0]);
        ::setsid();
        // The middle child exits at once and the grandchild runs the program. A successful exec
        // closes the pipe's write end through close-on-exec, so the parent then reads end of file.
        const pid_t grandchild = ::fork();
        if (grandchild < 0) {
            int e = errno;
            (void)!::write(pipeFds[1], &e, sizeof e);
            ::_exit(1);
        }
        if (grandchild > 0) ::_exit(0);
        ::signal(SIGPIPE, SIG_DFL);
        ::execv(path.constData(), argv.data());
        int e = errno;
        (void)!::write(pipeFds[1], &e, sizeof e);
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    int childError = 0;
    // Reading a whole int means the grandchild wrote an errno, either from the failed second fork
    // or from the failed exec.
    const bool failed = readAll(pipeFds[0], &childError, sizeof childError);
    ::close(pipeFds[0]);
    int status = 0;
    // Reaps the middle child, which exits right after its fork.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (failed) {
        result.error = childError;
        result.errorName = errnoName(childError);
        return result;
    }
    result.started = true;
    return result;
}

}  // namespace platform
