// Writes the HWX file of the simulated TORNIK's XICD-TK design into a directory (the application's
// Hardware/). Usage: zepa_make_tornik_hwx <directory>

#include "sim/tornik/TornikDesign.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: zepa_make_tornik_hwx <directory>\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::vector<uint8_t> bytes = zepa::sim::MakeTornikHwxFile();
    const std::filesystem::path path = dir / zepa::sim::kTornikHwxName;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "zepa_make_tornik_hwx: cannot write %s\n", path.string().c_str());
        return 1;
    }
    return 0;
}
