// Replays one harness's seed corpus and saved crash inputs, as the test suite runs them: every file
// under fuzz/corpus/<harness>/ and fuzz/crashes/<harness>/ goes through the harness once. A crash
// or a broken property ends the program, a hang runs into the test's time-out. Inputs named in
// fuzz/crashes/known-open.txt ("<harness>/<file>") are skipped until their fault is mended.

#include "fuzz/FuzzSupport.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::set<std::string> knownOpen(const fs::path& file) {
    std::set<std::string> entries;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        line = line.substr(0, line.find('#'));
        const auto first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos)
            continue;
        const auto last = line.find_last_not_of(" \t\r");
        entries.insert(line.substr(first, last - first + 1));
    }
    return entries;
}

std::vector<fs::path> filesIn(const fs::path& dir) {
    std::vector<fs::path> files;
    if (fs::is_directory(dir))
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.is_regular_file())
                files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: " << argv[0] << " <fuzz folder> <harness>\n";
        return 2;
    }
    const fs::path root = argv[1];
    const std::string harness = argv[2];
    const std::set<std::string> skipped = knownOpen(root / "crashes" / "known-open.txt");

    const std::vector<fs::path> seeds = filesIn(root / "corpus" / harness);
    if (seeds.empty()) {
        std::cerr << "no seed inputs under " << (root / "corpus" / harness) << "\n";
        return 1;
    }
    std::vector<fs::path> inputs = seeds;
    const std::vector<fs::path> crashes = filesIn(root / "crashes" / harness);
    inputs.insert(inputs.end(), crashes.begin(), crashes.end());

    int run = 0, open = 0;
    for (const fs::path& input : inputs) {
        const std::string name = harness + "/" + input.filename().string();
        if (input.parent_path().parent_path().filename() == "crashes" && skipped.count(name)) {
            std::cout << "known open, skipped: " << name << "\n";
            ++open;
            continue;
        }
        std::ifstream in(input, std::ios::binary);
        const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::cout << "replay " << input.string() << std::endl;
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(data.data()), data.size());
        ++run;
    }
    std::cout << harness << ": " << run << " inputs replayed, " << open << " known open skipped\n";
    return 0;
}
