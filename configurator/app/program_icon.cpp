/*
 * Paints the program icon in code at six sizes, from 16 to 256 pixels, and collects them into one
 * QIcon. Each size is drawn separately rather than scaled from one bitmap.
 */
#include "program_icon.h"

#include <QPainter>
#include <QPixmap>

namespace veldar {
namespace {

QPixmap drawn(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // All coordinates below are in a 32-unit square. At size 16 the scale is 0.5, and at 256 it is
    // 8.
    p.scale(size / 32.0, size / 32.0);
    const QRectF tank(5, 3, 22, 26);
    p.setPen(QPen(QColor(40, 60, 110), 2));
    p.setBrush(QColor(235, 240, 250));
    p.drawRoundedRect(tank, 4, 4);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(70, 130, 200));
    p.drawRoundedRect(QRectF(6.5, 14, 19, 13.5), 3, 3);
    p.setPen(QPen(QColor(200, 40, 40), 2));
    p.drawLine(QPointF(16, 6), QPointF(16, 24));
    return pixmap;
}

}  // namespace

QIcon programIcon() {
    QIcon icon;
    // QIcon chooses the pixmap nearest to each size that is asked for.
    for (int size : {16, 32, 48, 64, 128, 256}) icon.addPixmap(drawn(size));
    return icon;
}

}  // namespace veldar
