#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "cli/convert_cli.h"
#include "common/native_path.h"
#include "common/output_pipe.h"
#include "common/signal_cleanup.h"
#include "common/terminal.h"

int main(int argc, char** argv) {
    linkscribe::SetBinaryMode(stdin);  // a trace read from standard input keeps its bytes
    linkscribe::SetBinaryMode(stdout);
    // The conversion writes in large blocks of its own: each one goes out in one write.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    linkscribe::IgnoreBrokenPipe();  // a closed pipe ends the run with exit 1, not a signal
    linkscribe::ReportFileSizeLimitAsError();
    linkscribe::RemoveFilesOnFatalSignals();  // no work file outlives Ctrl+C or a kill
    const std::vector<std::string> args = linkscribe::CommandLineArguments(argc, argv);
    const bool errIsTerminal = linkscribe::IsTerminal(stderr);
    // Into a pipe: as wide as the system lets it be, so that its reader need not wake at every
    // 64 KB.
    const linkscribe::TerminalStreams terminals{linkscribe::IsTerminal(stdout), errIsTerminal,
                                                linkscribe::TerminalTakesUtf8(),
                                                linkscribe::WidenPipe(stdout)};
    return linkscribe::RunConvertCli(args, std::cout, std::cerr, errIsTerminal, terminals);
}
