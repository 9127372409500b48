// Seeds for a fuzz target. A target lists its seeds with VEYL_FUZZ_SEEDS; when the environment
// variable VEYL_FUZZ_WRITE_SEEDS names a folder, the target writes them there and exits, so the
// corpus is made by code and the repository holds no binary files.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace fuzz_support {

inline void WriteSeedsAndExit(const std::vector<std::vector<uint8_t>>& seeds) {
    const char* folder = std::getenv("VEYL_FUZZ_WRITE_SEEDS");
    if (folder == nullptr) return;
    for (size_t i = 0; i < seeds.size(); ++i) {
        std::string path = std::string(folder) + "/seed-" + std::to_string(i);
        if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
            if (!seeds[i].empty()) std::fwrite(seeds[i].data(), 1, seeds[i].size(), f);
            std::fclose(f);
        }
    }
    std::exit(0);
}

// Seeds made of texts, byte for byte.
template <typename Texts>
std::vector<std::vector<uint8_t>> SeedsFromTexts(const Texts& texts) {
    std::vector<std::vector<uint8_t>> seeds;
    for (const auto& t : texts) seeds.emplace_back(t.begin(), t.end());
    return seeds;
}

}  // namespace fuzz_support

// `make_seeds` is a function returning std::vector<std::vector<uint8_t>>.
#define VEYL_FUZZ_SEEDS(make_seeds)                      \
    extern "C" int LLVMFuzzerInitialize(int*, char***) { \
        ::fuzz_support::WriteSeedsAndExit(make_seeds()); \
        return 0;                                        \
    }
