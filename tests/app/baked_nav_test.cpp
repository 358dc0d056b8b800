#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/session.h"
#include "platform/engine/engine.h"
#include "platform/engine/nav/navigation.h"

namespace {

namespace fs = std::filesystem;

// Every mission map finds the mesh the build baked for it: the tool and the scene read the same
// boxes and settings, so a bake at load here means they disagree.
TEST(BakedNavigation, EveryMissionMapLoadsItsBakedMesh) {
    for (int mode = 0; mode <= 3; ++mode) {
        runner::Options o;
        o.mode = mode;
        o.store = ":memory:";
        o.quiet = true;
        runner::Session session(o);
        session.bootGameplay();
        auto& e = session.engine();
        EXPECT_TRUE(e.service<eng::Navigation>().ready()) << "mode " << mode;
        EXPECT_FALSE(e.log().seen("baking at load")) << "mode " << mode;
    }
}

// SHOOTER_NAV_DIR overrides the build tree's folder; with no meshes there the level still plays,
// after one line saying it baked.
TEST(BakedNavigation, AFolderWithoutTheMapBakesAtLoadWithOneLine) {
    const fs::path dir = fs::temp_directory_path() / ("shooter-nav-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path out = dir / "out.txt";
    const std::string cmd = "SHOOTER_NAV_DIR='" + dir.string() + "' '" + SHOOTER_BIN +
                            "' play --mode 1 --level 0 --seed 1 --store :memory: >'" +
                            out.string() + "' 2>&1";
    const int raw = std::system(cmd.c_str());
    std::ifstream in(out);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    fs::remove_all(dir);
    ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << text;
    const std::string line = "navigation: no baked mesh matches this map";
    const auto first = text.find(line);
    ASSERT_NE(first, std::string::npos) << text;
    EXPECT_EQ(text.find(line, first + 1), std::string::npos) << text;
}

}  // namespace
