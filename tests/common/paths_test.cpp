/*
 * Checks the pure string functions for paths: splitting, the base name of a trace, and joining
 * with the native separator. No file is touched.
 */
#include "common/paths.h"

#include <gtest/gtest.h>

namespace linkscribe {
namespace {

TEST(Paths, FolderAndFileNameParts) {
    struct Case {
        const char* path;
        const char* folder;
        const char* file;
    } cases[] = {
        {"/t/Trace.2005.trc", "/t/", "Trace.2005.trc"},
        {"trace.trc", "", "trace.trc"},
        {"/", "/", ""},
        {"", "", ""},
        {"a/b/", "a/b/", ""},
    };
    // The folder keeps its final slash, so folder plus file name gives the path back; "a/b/" is
    // all folder and has an empty name.
    for (const Case& c : cases) {
        EXPECT_EQ(FolderPart(c.path), c.folder) << c.path;
        EXPECT_EQ(FileNamePart(c.path), c.file) << c.path;
    }
}

TEST(Paths, TraceBaseName) {
    struct Case {
        const char* name;
        const char* base;
    } cases[] = {
        {"call1.trc", "call1"},
        {"a.b.trc", "a"},
        {".trc", ""},
        {"trace1", "trace1"},
        {"abcdefghijklmnopqrstuvwxyz0123456789.trc", "abcdefghijklmnopqrstuvwxyz012"},
        {"abcdefghijklmnopqrstuvwxyz012", "abcdefghijklmnopqrstuvwxyz012"},
    };
    // The name is cut at its first dot, so "a.b.trc" gives "a", and then to at most 29 characters.
    for (const Case& c : cases) EXPECT_EQ(TraceBaseName(c.name), c.base) << c.name;
}

TEST(Paths, SupportFilesAndScriptNames) {
    const std::string s(1, kNativeSeparator);
    EXPECT_EQ(SupportFilePath("/opt/ls", "ISDNlanguage.txt"), "/opt/ls" + s + "ISDNlanguage.txt");
    // An empty folder still gets the separator, which makes the result a path from the root.
    EXPECT_EQ(SupportFilePath("", "ISDNlanguage.txt"), s + "ISDNlanguage.txt");
    EXPECT_EQ(ToNativeSeparators("q931\\ie\\cause.txt"), "q931" + s + "ie" + s + "cause.txt");
}

}  // namespace
}  // namespace linkscribe
