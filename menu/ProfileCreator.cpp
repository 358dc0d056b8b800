/*
 * Keeps the player's name and avatar choice in the preference store and mirrors them on the
 * profile panel and the menu. At start both are loaded, with a guest name filled in where needed;
 * the two save methods write the new choice first and then refresh what is on screen. Names are
 * stored as typed and upper-cased only for display. The selection frame asks the profile component
 * for the saved avatar index and parents itself to the matching slot.
 */
#include "menu/ProfileCreator.h"

#include "menu/SoundMananger.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/store/pref_store.h"
#include "platform/engine/text.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/input_field.h"
#include "platform/engine/ui/text.h"
#include "state/PrefKeys.h"

int ProfileCreator::getSelectedImageSavedIndex() const {
    const int index = engine().prefs().getInt(keys::PlayerAvatarIndex);
    return index >= 0 && index < static_cast<int>(avatarsList.size()) ? index : 0;
}

std::string ProfileCreator::getSavedPlayerName() const {
    return eng::toUpper(engine().prefs().getString(keys::PlayerName));
}

void ProfileCreator::setPlayerAvatarImage(const std::string& image) {
    if (playerAvatarImage) playerAvatarImage->setSprite(image);
    if (playerAvatarImageMenu) playerAvatarImageMenu->setSprite(image);
}

void ProfileCreator::start() {
    if (playerNameInputField) playerNameInputField->setCharacterLimit(kNameLimit);
    const int avatar = getSelectedImageSavedIndex();
    if (!avatarsList.empty()) setPlayerAvatarImage(avatarsList[static_cast<std::size_t>(avatar)]);
    if (selecter && avatar < static_cast<int>(selectorParentList.size()))
        selecter->target = selectorParentList[static_cast<std::size_t>(avatar)];

    eng::PrefStore& prefs = engine().prefs();
    eng::ui::Text* hint = playerNameInputField ? playerNameInputField->placeholder.get() : nullptr;
    // Guest is stored only when no name key exists and the placeholder is missing or still shows
    // the stock hint. A placeholder with other text is left alone, and savePlayerName can pick
    // that text up on an empty confirm.
    if (!prefs.hasKey(keys::PlayerName) && (!hint || hint->text() == kNameHint))
        prefs.setString(keys::PlayerName, kGuest);
    const std::string shown = getSavedPlayerName();
    if (hint && prefs.hasKey(keys::PlayerName)) hint->setText(shown);
    if (playerNameTextMenu) playerNameTextMenu->setText(shown);
}

void ProfileCreator::saveSelectedImageIndex(eng::Transform& selectedImage) {
    if (SoundMananger::instance) SoundMananger::instance->onClickSoundEffect();
    const int index = selectedImage.siblingIndex();
    // The index is stored even when no sprite matches it; getSelectedImageSavedIndex turns such a
    // value into 0 on reading. With 6 avatars, a stored 6 reads as 0.
    engine().prefs().setInt(keys::PlayerAvatarIndex, index);
    if (index >= 0 && index < static_cast<int>(avatarsList.size()))
        setPlayerAvatarImage(avatarsList[static_cast<std::size_t>(index)]);
}

void ProfileCreator::savePlayerName(const std::string& text) {
    eng::PrefStore& prefs = engine().prefs();
    eng::ui::Text* hint = playerNameInputField ? playerNameInputField->placeholder.get() : nullptr;
    std::string name = text;
    if (name.empty()) {
        // An empty confirm keeps the name there was, as typed.
        const std::string stored = prefs.getString(keys::PlayerName);
        if (!stored.empty())
            name = stored;
        else if (hint && !hint->text().empty() && hint->text() != kNameHint)
            name = hint->text();
        else
            name = kGuest;
    }
    prefs.setString(keys::PlayerName, name);
    const std::string shown = eng::toUpper(name);
    if (hint) hint->setText(shown);
    if (playerNameTextMenu) playerNameTextMenu->setText(shown);
}

void StickWithItUI::setTarget(eng::GameObject& slot) {
    transform().setParent(&slot.transform(), false);
    transform().setSiblingIndex(0);
    transform().setLocalPosition(glm::vec3(0.0f));
    target = slot;
}

void StickWithItUI::start() {
    if (!profileCreator) return;
    const auto& slots = profileCreator->selectorParentList;
    const int index = profileCreator->getSelectedImageSavedIndex();
    // The index is bounded by the avatar list, not by the slots, so a shorter slot list or an
    // empty slot falls back to the first one.
    if (index < static_cast<int>(slots.size()) && slots[static_cast<std::size_t>(index)])
        setTarget(*slots[static_cast<std::size_t>(index)]);
    else if (!slots.empty() && slots.front())
        setTarget(*slots.front());
}
