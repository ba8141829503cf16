// render-icons FOLDER
// Writes the icons the programs draw for their windows as PNG files in the desktop's icon
// theme layout: FOLDER/hicolor/<size>x<size>/apps/<name>.png for every size drawn.
#include "configurator/app/program_icon.h"
#include "programmer/app/burnet_icon.h"

#include <QDir>
#include <QGuiApplication>
#include <QIcon>

#include <cstdio>
#include <utility>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: render-icons FOLDER\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    for (const auto& [name, icon] : {std::pair{QStringLiteral("configveldar"), veldar::programIcon()},
                                     std::pair{QStringLiteral("burnet"), burnet::burnetIcon()}}) {
        for (const QSize& size : icon.availableSizes()) {
            const QString apps = QStringLiteral("%1/hicolor/%2x%3/apps").arg(folder).arg(size.width()).arg(size.height());
            const QString file = apps + QLatin1Char('/') + name + QStringLiteral(".png");
            if (!QDir().mkpath(apps) || !icon.pixmap(size).save(file)) {
                std::fprintf(stderr, "render-icons: cannot write %s\n", qPrintable(file));
                return 1;
            }
        }
    }
    return 0;
}
