#include "support/built_programs.h"

#include <deque>
#include <filesystem>
#include <mutex>
#include <string>

namespace test_support {

const char* BuiltProgram(const char* relative_to_build) {
    // The answers live as long as the process: callers keep the pointer.
    static std::mutex mutex;
    static std::deque<std::string> answers;
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    std::filesystem::path build = self.parent_path().parent_path();
    std::lock_guard lock(mutex);
    answers.push_back((build / relative_to_build).lexically_normal().string());
    return answers.back().c_str();
}

}  // namespace test_support
