// The decoded text's font: fixed-pitch whatever fonts the machine has.
#include "qt/column_text.h"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

namespace linkscribe {
namespace {

TEST(FixedPitchFont, AnInstalledFixedPitchFamilyIsKeptAndAMissingOneFallsBack) {
    if (QFontDatabase::families().isEmpty()) GTEST_SKIP() << "no font database on this platform";
    // The family of a fixed-pitch face that is installed, and one that no machine has.
    const QString installed =
        QFontInfo(QFontDatabase::systemFont(QFontDatabase::FixedFont)).family();
    for (const QString& family : {installed, QStringLiteral("No Such Font Family 42")}) {
        SCOPED_TRACE(family.toStdString());
        const QFont font = FixedPitchFont(family, 9);
        EXPECT_TRUE(QFontInfo(font).fixedPitch());
        EXPECT_EQ(font.pointSize(), 9);
        if (family == installed) EXPECT_EQ(font.family(), installed);
    }
}

}  // namespace
}  // namespace linkscribe
