/*
 * Helpers shared by the veldar tests. They build the factory image with one relay output
 * reassigned, write bytes to a path the test can pass on, and run tvr-sim as a child process whose
 * first printed line names its pty.
 */
#include "support.h"

#include "configurator/config/relaysettingsfunc.h"
#include "configurator/image/default_settings.h"
#include "configurator/image/image_layout.h"

#include "platform/fs/files.h"

namespace veldartest {

QByteArray imageWithRelay(int output, int listEntry) {
    QByteArray image = veldar::builtInDefaultSettings();
    // Output is 1-based, so output 3 writes the relay block's third byte.
    image[veldar::image::kRelayOffset + output - 1] =
        static_cast<char>(veldar::encodeRelayByte(listEntry, true));
    return image;
}

QString writeFile(const QString& path, const QByteArray& bytes) {
    platform::fs::replaceFile(path, bytes);
    return path;
}

SimOnPty::SimOnPty(const QStringList& arguments) {
    process_.start(QStringLiteral(TVR_SIM_PATH),
                   arguments + QStringList{QStringLiteral("--no-pacing")});
    // pty_ stays empty when the simulator does not start, or prints nothing within five seconds
    // each.
    if (process_.waitForStarted(5000) && process_.waitForReadyRead(5000))
        pty_ = QString::fromLocal8Bit(process_.readLine()).trimmed();
}

SimOnPty::~SimOnPty() {
    // Asks the simulator to stop, then waits up to five seconds so it does not outlive the test.
    process_.terminate();
    process_.waitForFinished(5000);
}

}  // namespace veldartest
