#pragma once
// The runner as a newcomer meets it: the real binary in a child process, in a folder of the
// test's own that goes when the test does.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

namespace childrun {

namespace fs = std::filesystem;

struct Result {
    int status = -1;
    std::string out;
    std::string err;
    bool hung = false;  // killed by the time guard
};

inline std::string slurp(const fs::path& p) {
    std::ifstream in(p);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The last line of a text, without its newline.
inline std::string lastLine(const std::string& text) {
    const auto end = text.find_last_not_of('\n');
    if (end == std::string::npos) return "";
    const auto start = text.rfind('\n', end);
    const auto from = start == std::string::npos ? 0 : start + 1;
    return text.substr(from, end - from + 1);
}

inline nlohmann::json summary(const std::string& out) { return nlohmann::json::parse(lastLine(out)); }

class Fixture : public ::testing::Test {
protected:
    explicit Fixture(const std::string& kind) {
        dir_ = fs::temp_directory_path() /
               ("shooter-" + kind + "-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    ~Fixture() override { fs::remove_all(dir_); }

    // `shooter ARGS`, with ENV assignments before it. The child is killed after a generous
    // minute, so a hang fails the test, not CTest.
    Result run(const std::string& args, const std::string& env = "") const {
        const fs::path out = dir_ / "out.txt", err = dir_ / "err.txt";
        const std::string cmd = env + " timeout -k 5 60 '" + std::string(SHOOTER_BIN) + "' " +
                                args + " >'" + out.string() + "' 2>'" + err.string() + "'";
        const int raw = std::system(cmd.c_str());
        Result r{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(out), slurp(err), false};
        r.hung = r.status == 124 || r.status == 137;
        return r;
    }
    fs::path file(const std::string& name, const std::string& text) const {
        const fs::path p = dir_ / name;
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }

    fs::path dir_;
};

}  // namespace childrun
