#pragma once

// What the veldar tests share: known images and tvr-sim on a pty.
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace veldartest {

// The configurator's factory image with the relay output (1..8) tied to a list entry.
QByteArray imageWithRelay(int output, int listEntry);
QString writeFile(const QString& path, const QByteArray& bytes);

// tvr-sim started with these arguments (and --no-pacing), and the pty it prints.
class SimOnPty {
public:
    explicit SimOnPty(const QStringList& arguments);
    ~SimOnPty();
    SimOnPty(const SimOnPty&) = delete;
    SimOnPty& operator=(const SimOnPty&) = delete;

    const QString& pty() const { return pty_; }

private:
    QProcess process_;
    QString pty_;
};

}  // namespace veldartest
