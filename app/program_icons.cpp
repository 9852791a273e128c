#include "app/program_icons.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace linkscribe {

QIcon ProgramIcon(const char* name) {
    // Drawn here rather than by Qt's SVG icon plugin, which a deployment can lack.
    QSvgRenderer renderer(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(name)));
    if (!renderer.isValid()) return {};
    QIcon icon;
    for (int size : {16, 24, 32, 48}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        renderer.render(&painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace linkscribe
