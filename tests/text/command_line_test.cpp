#include "text/command_line.h"

#include <gtest/gtest.h>

namespace linkscribe {
namespace {

TEST(CommandLineTest, ProgramFolderAndTraceArgument) {
    struct Case {
        std::vector<std::string> arguments;
        std::string folder;
        std::optional<std::string> trace;
    };
    // The last "path:" argument wins, in lower case only, and may name an empty folder. The trace
    // is the last argument, even an empty one, unless that is a "path:" argument.
    const Case cases[] = {
        {{}, "/cwd", std::nullopt},
        {{"path:/tools"}, "/tools", std::nullopt},
        {{"path:/tools", "/t/x.trc"}, "/tools", "/t/x.trc"},
        {{"/t/x.trc", "path:/tools"}, "/tools", std::nullopt},
        {{"path:/a", "path:/b"}, "/b", std::nullopt},
        {{"PATH:/tools"}, "/cwd", "PATH:/tools"},
        {{"Path:/tools"}, "/cwd", "Path:/tools"},
        {{"path:"}, "", std::nullopt},
        {{"path"}, "/cwd", "path"},
        {{"x.trc"}, "/cwd", "x.trc"},
        {{"a.trc", ""}, "/cwd", ""},
    };
    for (const Case& c : cases) {
        std::string shown = c.arguments.empty() ? "(none)" : c.arguments.front();
        bool asked = false;
        auto defaultFolder = [&asked] {
            asked = true;
            return std::string("/cwd");
        };
        EXPECT_EQ(ProgramFolderFromArguments(defaultFolder, c.arguments), c.folder) << shown;
        // Works because no case names "/cwd" itself as its folder.
        EXPECT_EQ(asked, c.folder == "/cwd") << shown;  // not made when a folder is given
        EXPECT_EQ(TraceArgument(c.arguments), c.trace) << shown;
    }
}

TEST(CommandLineTest, MissingTraceAndTheEndOfOptions) {
    const std::string here = LINKSCRIBE_SOURCE_DIR "/examples/incoming-call.trc";
    const std::string missing = LINKSCRIBE_SOURCE_DIR "/examples/no-such.trc";
    EXPECT_EQ(MissingTraceArgument({}), std::nullopt);
    EXPECT_EQ(MissingTraceArgument({"path:/tools"}), std::nullopt);
    EXPECT_EQ(MissingTraceArgument({here}), std::nullopt);
    EXPECT_EQ(MissingTraceArgument({"path:/tools", missing}), missing);
    EXPECT_EQ(MissingTraceArgument({LINKSCRIBE_SOURCE_DIR "/examples"}),
              LINKSCRIBE_SOURCE_DIR "/examples");  // a folder is no trace file

    using Arguments = std::vector<std::string>;
    EXPECT_EQ(ArgumentsBehindOptions({"--", "-x.trc"}), Arguments{"-x.trc"});
    EXPECT_EQ(ArgumentsBehindOptions({"path:/p", "--", "--"}), (Arguments{"path:/p", "--"}));
    EXPECT_EQ(ArgumentsBehindOptions({"a.trc"}), Arguments{"a.trc"});
}

}  // namespace
}  // namespace linkscribe
