#include "scenes/menu/menu_build.h"

// Panels whose builders land later in this same issue; each builder's work removes its line.
namespace scenes {
void buildProfilePanel(MenuBuild&) {}
void buildDailyRewardPanel(MenuBuild&) {}
void buildSettingsPanel(MenuBuild&) {}
}  // namespace scenes
