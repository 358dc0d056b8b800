/*
 * Tries numbered names in turn, moves the main file to the first free one, then deals with the
 * side files, which are touched only once that first rename has succeeded.
 */
#include "platform/engine/store/set_aside.h"

#include <filesystem>
#include <system_error>

namespace eng {

namespace fs = std::filesystem;

SetAside setAside(const std::string& path) {
    SetAside out;
    std::error_code ec;
    for (int n = 1; n < 100000; ++n) {
        const std::string name = path + ".damaged-" + std::to_string(n);
        // symlink_status also notices a dangling link, which a plain exists would miss. A leftover
        // WAL alone makes a number taken, so it can't end up beside the wrong database.
        if (fs::exists(fs::symlink_status(name, ec)) || fs::exists(name + "-wal", ec)) continue;
        fs::rename(path, name, ec);
        if (ec) {
            out.error = ec.message();
            return out;
        }
        out.ok = true;
        out.name = name;
        for (const char* side : {"-wal", "-journal"})
            if (fs::exists(path + side, ec)) fs::rename(path + side, name + side, ec);
        fs::remove(path + "-shm", ec);
        return out;
    }
    out.error = "no free name";
    return out;
}

}  // namespace eng
