/*
 * Draws the application icon with QPainter at 16, 32, 48 and 64 pixels and adds each size to one
 * QIcon, so the icon can be shown at any of those sizes without image files.
 */
#include "ui/app_icon.h"

#include <QPainter>
#include <QPixmap>

namespace {

// A packet map in miniature: a dark page with a header bar and rows of text.
QPixmap drawIcon(int side) {
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Shapes are placed on a 32-unit grid and scaled by side / 32; at 16 pixels, one unit is half
    // a pixel.
    qreal unit = side / 32.0;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(58, 110, 165));
    painter.drawRoundedRect(QRectF(1 * unit, 1 * unit, 30 * unit, 30 * unit), 4 * unit, 4 * unit);
    painter.setBrush(QColor(253, 245, 230));
    painter.drawRect(QRectF(5 * unit, 6 * unit, 22 * unit, 4 * unit));
    const qreal widths[] = {18, 14, 20, 11};
    for (int row = 0; row < 4; ++row) {
        qreal y = (13 + row * 4.5) * unit;
        painter.drawRect(QRectF(5 * unit, y, 2 * unit, 2 * unit));
        painter.drawRect(QRectF(9 * unit, y, widths[row] * unit, 2 * unit));
    }
    return pixmap;
}

} // namespace

QIcon applicationIcon() {
    QIcon icon;
    for (int side : {16, 32, 48, 64})
        icon.addPixmap(drawIcon(side));
    return icon;
}
