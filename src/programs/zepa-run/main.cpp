// zepa-run: the headless runner. All of its logic lives in zepa_zeparun.

#include "ZepaRun.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    return zepa::run::RunZepaRun(args, std::cout, std::cerr);
}
