// The shipped scripts' calls, followed from StartScript.txt as if every call line matched:
// every called file exists, no file calls back into a file it was called from, and no path is
// deeper than the engine's 19 files. So no frame, however odd, can make the shipped scripts
// report a missing file or "Can not open more scriptfiles!".
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/paths.h"
#include "script/compiled_script.h"
#include "script/engine_state.h"
#include "script/script_runner.h"

namespace linkscribe {
namespace {

class CallGraph {
  public:
    // The number of files on the deepest path from name (name included); 0 after a fault.
    int Depth(const std::string& name, std::vector<std::string>& path) {
        for (const std::string& caller : path) {
            if (caller == name) {
                ADD_FAILURE() << "a call back into " << name << " from " << path.back();
                return 0;
            }
        }
        if (auto known = depth_.find(name); known != depth_.end()) return known->second;
        const std::string file = ScriptPath(LINKSCRIBE_SOURCE_DIR, name);
        if (!FileExists(file)) {
            ADD_FAILURE() << name << " is called from " << path.back() << " but missing";
            return 0;
        }
        path.push_back(name);
        int deepest = 0;
        std::string next;
        const std::unique_ptr<CompiledScript> script = LoadCompiledScript(file);
        for (const CompiledLine& line : script->lines) {
            if (!line.isCall || line.callCount == 0) continue;
            const int depth = Depth(line.callName, path);
            if (depth > deepest) {
                deepest = depth;
                next = line.callName;
            }
        }
        path.pop_back();
        depth_[name] = deepest + 1;
        next_[name] = next;
        return deepest + 1;
    }

    // The deepest path from name, one file after the other.
    std::string Deepest(std::string name) const {
        std::string files;
        for (; !name.empty(); name = next_.at(name)) files += name + " ";
        return files;
    }

  private:
    std::map<std::string, int> depth_;
    std::map<std::string, std::string> next_;
};

TEST(ShippedScripts, NoPathIsDeeperThanTheEngineOpensFiles) {
    CallGraph graph;
    std::vector<std::string> path;
    const int depth = graph.Depth("StartScript.txt", path);
    EXPECT_GT(depth, 10);
    EXPECT_LE(depth, kDeepestScriptLevel) << graph.Deepest("StartScript.txt");
}

}  // namespace
}  // namespace linkscribe
