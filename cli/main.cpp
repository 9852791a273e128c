#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "cli/convert_cli.h"
#include "common/terminal.h"

int main(int argc, char** argv) {
    linkscribe::SetBinaryMode(stdout);
    std::vector<std::string> args(argv + 1, argv + argc);
    return linkscribe::RunConvertCli(args, std::cout, std::cerr, linkscribe::IsTerminal(stderr));
}
