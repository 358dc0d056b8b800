/*
 * Checks that the player's name and avatar are stored, shown and restored, on a small object tree
 * built by hand in place of the menu scene. bringUp wires the components and runs one frame, after
 * which the stored values are on screen, so a test of a returning player writes its preferences
 * before that call. Later changes go through the typed name or an avatar slot, and are checked
 * both in the store and on what is displayed.
 */
#include <gtest/gtest.h>

#include <string>

#include "menu/ProfileCreator.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/store/pref_store.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/input_field.h"
#include "platform/engine/ui/text.h"
#include "state/ClassWideState.h"
#include "state/PrefKeys.h"

namespace {

// The profile as the menu wires it: the input and its hint, three avatars with their slots,
// the selection frame, and the name and picture on the main menu.
class Profile : public ::testing::Test {
protected:
    Profile() {
        resetClassWideState();
        engine.log().setSink(eng::Log::silent());
    }
    ~Profile() override { resetClassWideState(); }

    ProfileCreator& bringUp() {
        eng::GameObject& root = engine.create("Profile");
        {
            // The batch keeps the components from coming up until it closes, by which time each
            // reference and list is filled in.
            auto batch = engine.batch();
            creator = &root.addComponent<ProfileCreator>();
            creator->playerAvatarImage = engine.create("Picture", root).addComponent<eng::ui::Image>();
            creator->playerAvatarImageMenu = engine.create("MenuPicture", root).addComponent<eng::ui::Image>();
            creator->playerNameTextMenu = engine.create("MenuName", root).addComponent<eng::ui::Text>();
            input = &engine.create("Input", root).addComponent<eng::ui::InputField>();
            // The hint starts with the default text, so a stored name seen there later was put
            // there by the creator.
            input->placeholder = engine.create("Hint", input->gameObject())
                                     .addComponent<eng::ui::Text>(std::string(ProfileCreator::kNameHint));
            creator->playerNameInputField = *input;
            eng::GameObject& avatars = engine.create("Avatars", root);
            // The two lists run in parallel: index i names the sprite and also the slot that the
            // frame moves to.
            for (int i = 0; i < 3; ++i) {
                eng::GameObject& a = engine.create("Avatar" + std::to_string(i), avatars);
                engine.create("Shine", a);  // the frame must go in front of what a slot holds
                creator->avatarsList.push_back("Avatar" + std::to_string(i));
                creator->selectorParentList.emplace_back(a);
            }
            frame = &engine.create("Frame", root).addComponent<StickWithItUI>();
            // Creator and frame refer to each other, so both must exist before either link is
            // made.
            frame->profileCreator = *creator;
            creator->selecter = *frame;
        }
        engine.frame();
        return *creator;
    }

    eng::PrefStore& prefs() { return engine.prefs(); }
    std::string menuName() { return creator->playerNameTextMenu->text(); }
    std::string hint() { return input->placeholder->text(); }
    void confirm(const std::string& typed) {
        input->type(typed);
        // Saves what the field holds, not what was typed, so characters refused by the limit do
        // not reach the store.
        creator->savePlayerName(input->text());
    }

    eng::Engine engine;
    ProfileCreator* creator = nullptr;
    eng::ui::InputField* input = nullptr;
    StickWithItUI* frame = nullptr;
};

TEST_F(Profile, FirstLaunchIsGuestWithTheFirstAvatar) {
    bringUp();
    // The default is stored in mixed case and put in capitals only for display, like a typed name.
    EXPECT_EQ(prefs().getString(keys::PlayerName), "Guest");
    EXPECT_EQ(menuName(), "GUEST");
    EXPECT_EQ(creator->playerAvatarImageMenu->sprite(), "Avatar0");
    EXPECT_EQ(creator->playerAvatarImage->sprite(), "Avatar0");
    EXPECT_EQ(frame->transform().parent(), &creator->selectorParentList[0]->transform());
}

TEST_F(Profile, NameIsKeptAsTypedShownInCapitalsAndAtMostFifteenCharacters) {
    bringUp();
    confirm("ranger");
    EXPECT_EQ(prefs().getString(keys::PlayerName), "ranger");
    EXPECT_EQ(menuName(), "RANGER");

    confirm("abcdefghijklmnoP");  // the 16th is refused
    EXPECT_EQ(input->text(), "abcdefghijklmno");
    EXPECT_EQ(prefs().getString(keys::PlayerName), "abcdefghijklmno");
    // Exactly 15 characters with the hyphen, so it is kept whole.
    confirm("fifteen-letters");
    EXPECT_EQ(prefs().getString(keys::PlayerName), "fifteen-letters");

    // An empty confirm keeps the stored name, which the hint shows.
    confirm("ranger");
    confirm("");
    EXPECT_EQ(prefs().getString(keys::PlayerName), "ranger");
    EXPECT_EQ(menuName(), "RANGER");
    EXPECT_EQ(hint(), "RANGER");
}

TEST_F(Profile, StoredNameComesBackOnTheNextVisit) {
    prefs().setString(keys::PlayerName, "ranger");
    bringUp();
    EXPECT_EQ(hint(), "RANGER");
    EXPECT_EQ(menuName(), "RANGER");
    // bringUp sets no limit on the field, so this one comes from the creator.
    EXPECT_EQ(input->characterLimit(), ProfileCreator::kNameLimit);
}

TEST_F(Profile, ChosenAvatarShowsInBothPicturesAndTheFrameJumpsToIt) {
    bringUp();
    // The third slot, whose index 2 is expected in the store; the call is given the slot's
    // transform and not a number.
    eng::GameObject& second = *creator->selectorParentList[2];
    creator->saveSelectedImageIndex(second.transform());
    frame->setTarget(second);
    EXPECT_EQ(prefs().getInt(keys::PlayerAvatarIndex), 2);
    EXPECT_EQ(creator->playerAvatarImage->sprite(), "Avatar2");
    EXPECT_EQ(creator->playerAvatarImageMenu->sprite(), "Avatar2");
    EXPECT_EQ(frame->transform().parent(), &second.transform());
    // The slot already holds its shine, so index 0 means that the frame was put before it and not
    // added at the end.
    EXPECT_EQ(frame->transform().siblingIndex(), 0);
    EXPECT_EQ(frame->transform().localPosition(), glm::vec3(0.0f));
}

TEST_F(Profile, StoredAvatarOutsideTheListFallsBackToTheFirst) {
    // Far past the end, below zero, and 3, the first index past three avatars.
    for (int stored : {40, -1, 3}) {
        resetClassWideState();
        prefs().setInt(keys::PlayerAvatarIndex, stored);
        // Each round builds another profile in the same engine, and creator and frame point to the
        // newest.
        bringUp();
        EXPECT_EQ(creator->getSelectedImageSavedIndex(), 0) << stored;
        EXPECT_EQ(creator->playerAvatarImageMenu->sprite(), "Avatar0") << stored;
        EXPECT_EQ(frame->transform().parent(), &creator->selectorParentList[0]->transform()) << stored;
    }
}

}  // namespace
