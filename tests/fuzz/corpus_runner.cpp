// Runs a fuzz target's entry point over every file of the given folders (or files), in
// name order: the checked-in corpus as a regression test without libFuzzer.
#include "fuzz_target.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

namespace fsys = std::filesystem;

int main(int argc, char** argv) {
    std::vector<fsys::path> inputs;
    for (int i = 1; i < argc; ++i) {
        const fsys::path arg(argv[i]);
        if (fsys::is_directory(arg)) {
            for (const auto& entry : fsys::directory_iterator(arg))
                if (entry.is_regular_file()) inputs.push_back(entry.path());
        } else if (fsys::is_regular_file(arg)) {
            inputs.push_back(arg);
        } else {
            std::cerr << arg << ": no such file or folder\n";
            return 2;
        }
    }
    if (inputs.empty()) {
        std::cerr << "no inputs\n";
        return 2;
    }
    std::sort(inputs.begin(), inputs.end());
    for (const fsys::path& path : inputs) {
        std::ifstream in(path, std::ios::binary);
        const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        std::cout << path.filename().string() << " (" << bytes.size() << " bytes)" << std::endl;
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }
    std::cout << inputs.size() << " inputs ran" << std::endl;
    return 0;
}
