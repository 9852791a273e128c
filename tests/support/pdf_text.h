#pragma once

#include <gtest/gtest.h>

#include <QProcess>
#include <QString>
#include <string>

namespace linkscribe::test {

// The text of a printout as pdftotext -layout lays it out, its pages parted by form feeds.
inline QString PdfText(const std::string& pdf) {
    QProcess process;
    process.start("pdftotext", {"-layout", QString::fromStdString(pdf), "-"});
    EXPECT_TRUE(process.waitForFinished(60000));
    return QString::fromUtf8(process.readAllStandardOutput());
}

}  // namespace linkscribe::test
