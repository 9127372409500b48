// veyl-sample-data DIR: writes a minimal program folder into which the client starts.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "sample_data.h"
#include "support/writers.h"

namespace sample_data {
namespace {

struct Part {
    std::string name;
    int order;
    PartWriter writer;
};

std::vector<Part>& Parts() {
    static std::vector<Part> parts;
    return parts;
}

}  // namespace

bool AppendDeploySettings(const std::filesystem::path& folder, const std::string& lines) {
    std::FILE* f = std::fopen((folder / "deploy.ini").c_str(), "ab");
    if (f == nullptr) return false;
    bool ok = std::fwrite(lines.data(), 1, lines.size(), f) == lines.size();
    return std::fclose(f) == 0 && ok;
}

PartRegistration::PartRegistration(const char* name, int order, PartWriter writer) {
    Parts().push_back({name, order, std::move(writer)});
}

}  // namespace sample_data

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: veyl-sample-data DIR\n");
        return 2;
    }
    std::filesystem::path folder = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        std::fprintf(stderr, "veyl-sample-data: cannot create %s: %s\n", argv[1], ec.message().c_str());
        return 1;
    }
    auto parts = sample_data::Parts();
    std::sort(parts.begin(), parts.end(), [](const auto& a, const auto& b) {
        return a.order != b.order ? a.order < b.order : a.name < b.name;
    });
    for (const auto& part : parts) {
        if (!part.writer(folder)) {
            std::fprintf(stderr, "veyl-sample-data: writing %s failed\n", part.name.c_str());
            return 1;
        }
    }
    std::printf("veyl-sample-data: wrote %zu parts into %s\n", parts.size(), argv[1]);
    return 0;
}
