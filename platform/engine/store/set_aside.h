#pragma once
#include <string>

namespace eng {

struct SetAside {
    bool ok = false;
    std::string name;   // where the old bytes now are
    std::string error;  // why they could not be moved
};

// Renames a damaged store file to "<path>.damaged-N" (the first free N) with its WAL beside it,
// and drops its shared-memory index, so a fresh file can take the path without replaying
// anything of the old one.
SetAside setAside(const std::string& path);

}  // namespace eng
