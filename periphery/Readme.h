#pragma once
#include <string>
#include <vector>

// The notes shipped beside the project's sample scenes: data only.
struct Readme {
    struct Section {
        std::string heading;
        std::string text;
    };

    std::string icon;  // sprite name
    std::string title;
    std::vector<Section> sections;
    bool loadedLayout = false;
};
