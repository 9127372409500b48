// veyl-sample-data [--edition N] [--server HOST] DIR: writes a minimal program folder into which
// the client starts.
#include <arpa/inet.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "sample_data.h"
#include "support/writers.h"

namespace sample_data {
namespace {

// Collects the writers that the parts register before main starts, then runs them in order on one
// folder. The command line is parsed into shared options first, since the writers read them
// through Options(). The exit status is 0 on success, 1 when the folder or a part fails, and 2 for
// bad arguments.
struct Part {
    std::string name;
    int order;
    PartWriter writer;
};

// A function-local static is built on first use, so registrations from other source files work
// whatever order their static objects are initialised in.
std::vector<Part>& Parts() {
    static std::vector<Part> parts;
    return parts;
}

SampleOptions& MutableOptions() {
    static SampleOptions options;
    return options;
}

constexpr const char* kUsage =
    "usage: veyl-sample-data [--edition 0-11] [--server IPV4-ADDRESS] DIR\n"
    "       veyl-sample-data --version\n";

// The server list keeps a dotted IPv4 address (text and bytes), so nothing else is taken.
bool IsDottedIpv4(const char* text) {
    in_addr address{};
    return std::strlen(text) < 16 && inet_pton(AF_INET, text, &address) == 1;
}

// The whole text must be a number: "3x" stops before the end and fails. "12" parses but fails the
// range check, leaving 12 in edition, so the caller must give up on false.
bool ParseEdition(const char* text, int& edition) {
    const char* end = text + std::strlen(text);
    auto [stop, error] = std::from_chars(text, end, edition);
    return error == std::errc() && stop == end && edition >= 0 && edition <= 11;
}

// Fills the options and the folder; false (after a message) on anything it does not take.
bool ParseArguments(int argc, char** argv, std::filesystem::path& folder) {
    SampleOptions& options = MutableOptions();
    bool have_folder = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Checked before either branch steps to the next argument, which is taken as the value
        // whatever it looks like.
        if ((arg == "--edition" || arg == "--server") && i + 1 >= argc) {
            std::fprintf(stderr, "veyl-sample-data: %s needs a value\n", argv[i]);
            return false;
        }
        if (arg == "--edition") {
            if (!ParseEdition(argv[++i], options.edition)) {
                std::fprintf(stderr, "veyl-sample-data: the edition is a number from 0 to 11\n");
                return false;
            }
        } else if (arg == "--server") {
            if (!IsDottedIpv4(argv[++i])) {
                std::fprintf(stderr,
                             "veyl-sample-data: the server is a dotted IPv4 address such as 192.168.0.10\n");
                return false;
            }
            // Stored only after the check, so the default stays until a valid address arrives.
            options.server = argv[i];
        } else if (arg.starts_with("--") || have_folder) {
            std::fputs(kUsage, stderr);
            return false;
        } else {
            folder = argv[i];
            have_folder = true;
        }
    }
    if (!have_folder) std::fputs(kUsage, stderr);
    return have_folder;
}

}  // namespace

const SampleOptions& Options() {
    return MutableOptions();
}

bool AppendDeploySettings(const std::filesystem::path& folder, const std::string& lines) {
    std::FILE* f = std::fopen((folder / "deploy.ini").c_str(), "ab");
    if (f == nullptr) return false;
    bool ok = std::fwrite(lines.data(), 1, lines.size(), f) == lines.size();
    // The file is closed even after a short write, and a failed close counts as failure because
    // buffered data may only reach the disk then.
    return std::fclose(f) == 0 && ok;
}

PartRegistration::PartRegistration(const char* name, int order, PartWriter writer) {
    Parts().push_back({name, order, std::move(writer)});
}

}  // namespace sample_data

int main(int argc, char** argv) {
    // Works only as the sole argument; elsewhere --version falls through to the usage message.
    if (argc == 2 && std::string_view(argv[1]) == "--version") {
        std::printf("%d\n", sample_data::kSampleFolderVersion);
        return 0;
    }
    std::filesystem::path folder;
    if (!sample_data::ParseArguments(argc, argv, folder)) return 2;
    std::error_code ec;
    // A folder that already exists is no error.
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        std::fprintf(stderr, "veyl-sample-data: cannot create %s: %s\n", folder.c_str(),
                     ec.message().c_str());
        return 1;
    }
    auto parts = sample_data::Parts();
    // Registration order across source files is not fixed, so sorting makes runs repeatable:
    // "layouts" (20) precedes "character selection" (21). Parts that replace or extend another's
    // file depend on this.
    std::sort(parts.begin(), parts.end(), [](const auto& a, const auto& b) {
        return a.order != b.order ? a.order < b.order : a.name < b.name;
    });
    // Stops at the first failure; files already written stay in the folder.
    for (const auto& part : parts) {
        if (!part.writer(folder)) {
            std::fprintf(stderr, "veyl-sample-data: writing %s failed\n", part.name.c_str());
            return 1;
        }
    }
    std::printf("veyl-sample-data: wrote %zu parts into %s\n", parts.size(), folder.c_str());
    return 0;
}
