#include "app/program_icons.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace linkscribe {
namespace {

QImage Drawn(const char* name, int pixels) {
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QSvgRenderer(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(name))).render(&painter);
    return image;
}

// Sharp on scaled screens: drawn from the SVG at the screen's pixels, not a small picture
// blown up.
TEST(ProgramIcons, DrawnAtTheDevicePixelRatioOfTheScreen) {
    const QIcon icon = ProgramIcon("open");
    ASSERT_FALSE(icon.isNull());
    for (const qreal ratio : {1.0, 1.25, 1.5, 2.0, 3.0}) {
        SCOPED_TRACE(ratio);
        const QPixmap pixmap = icon.pixmap(QSize(16, 16), ratio);
        const int pixels = qRound(16 * ratio);
        EXPECT_EQ(pixmap.size(), QSize(pixels, pixels));
        EXPECT_EQ(pixmap.devicePixelRatio(), ratio);
        EXPECT_EQ(pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
                  Drawn("open", pixels));
    }
    // Any size a tool bar asks for, also one the files were not drawn for.
    EXPECT_EQ(icon.pixmap(QSize(27, 27), 1.0).size(), QSize(27, 27));
    // Disabled is the platform's greyed form of the same picture.
    EXPECT_NE(icon.pixmap(QSize(16, 16), 1.0, QIcon::Disabled).toImage(),
              icon.pixmap(QSize(16, 16), 1.0).toImage());
    EXPECT_TRUE(ProgramIcon("no-such-icon").isNull());
}

}  // namespace
}  // namespace linkscribe
