/*
 * Fills the profile panel and puts the player's name and avatar on the main menu, with one
 * ProfileCreator holding the pieces of both. A finished name edit goes to savePlayerName; an
 * avatar press saves the choice and then moves the selection frame. Panels 0 and 14 must already
 * be in the table.
 */
#include <string>

#include "menu/ProfileCreator.h"
#include "menu/UIManager.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/input_field.h"
#include "platform/engine/ui/text.h"
#include "scenes/menu/menu_build.h"
#include "scenes/ui_builder.h"

namespace scenes {

namespace {
// Each index needs a sprite of its name, "Avatar0" to "Avatar5".
constexpr int kAvatars = 6;
}  // namespace

void buildProfilePanel(MenuBuild& build) {
    eng::Engine& e = build.engine;
    eng::GameObject& main = *build.panels[UIManager::MainMenu];
    eng::GameObject& profile = *build.panels[UIManager::Profile];

    // On the main menu: the name, and the avatar, which also opens the profile.
    auto& nameOnMenu = label(e, main, "PlayerName");
    auto& avatarOnMenu = e.create("PlayerAvatar", main).addComponent<eng::ui::Image>();
    avatarOnMenu.gameObject().addComponent<eng::ui::Button>().bindOperation(
        build.ui, "onClickButton", std::string("0,14"));

    // Placed on the canvas rather than in the profile panel, which starts hidden, so the creator
    // does not depend on that panel being shown.
    auto& creator = e.create("ProfileCreator", build.canvas).addComponent<ProfileCreator>();
    creator.Panel = profile;
    creator.playerNameTextMenu = nameOnMenu;
    creator.playerAvatarImageMenu = avatarOnMenu;
    creator.playerAvatarImage = e.create("AvatarPicture", profile).addComponent<eng::ui::Image>();

    auto& input = e.create("NameInput", profile).addComponent<eng::ui::InputField>();
    input.placeholder = label(e, input.gameObject(), "Placeholder", std::string(ProfileCreator::kNameHint));
    // The lambda keeps a plain reference, so it must not run once the creator is gone.
    input.onEndEdit.connect(creator, [&creator](const std::string& text) { creator.savePlayerName(text); });
    creator.playerNameInputField = input;

    auto& frame = e.create("SelectionFrame", profile);
    frame.addComponent<eng::ui::Image>("AvatarFrame");
    auto& selecter = frame.addComponent<StickWithItUI>();
    selecter.profileCreator = creator;
    // The creator and the frame's component refer to each other, so both links are set here.
    creator.selecter = selecter;

    // The avatars are the group's only children: an avatar's place among them is its index.
    eng::GameObject& avatars = e.create("Avatars", profile);
    // Number i gives the name, the sprite and the place in both lists: avatar 2 is "Avatar2" at
    // index 2 of avatarsList and selectorParentList.
    for (int i = 0; i < kAvatars; ++i) {
        const std::string sprite = "Avatar" + std::to_string(i);
        eng::GameObject& avatar = e.create(sprite, avatars);
        avatar.addComponent<eng::ui::Image>(sprite);
        creator.avatarsList.push_back(sprite);
        creator.selectorParentList.emplace_back(avatar);
        avatar.addComponent<eng::ui::Button>().onClick.connect(
            creator, [&creator, frameRef = eng::Ref<StickWithItUI>(selecter), slot = eng::Ref<eng::GameObject>(avatar)] {
                // Without the avatar there is no place to read an index from, so nothing is saved.
                if (!slot) return;
                // Saved before the frame is touched, so a missing frame costs only the highlight,
                // not the choice.
                creator.saveSelectedImageIndex(slot->transform());
                if (frameRef) frameRef->setTarget(*slot);
            });
    }

    button(e, profile, "Back", build.ui, "onClickButton", std::string("14,0"));
}

}  // namespace scenes
