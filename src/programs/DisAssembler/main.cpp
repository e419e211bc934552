// DisAssembler <command file>: translates the Intel HEX file named in the command file into an
// assembler source file. Exit code 0 on success, 1 on any error.

#include "core/disassembler/DisAssemblerRun.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    return zepa::RunDisAssembler(args, std::cout);
}
