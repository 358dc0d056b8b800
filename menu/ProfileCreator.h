#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace eng {
class GameObject;
class Transform;
namespace ui {
class Image;
class InputField;
class Text;
}  // namespace ui
}  // namespace eng
class StickWithItUI;

// The player's name and avatar: typed and picked on the profile panel, shown on the main menu.
class ProfileCreator : public eng::Component {
public:
    static constexpr int kNameLimit = 15;
    static constexpr std::string_view kNameHint = "Enter Your Name...";
    static constexpr std::string_view kGuest = "Guest";

    eng::Ref<eng::ui::Image> playerAvatarImage;
    eng::Ref<eng::ui::Image> playerAvatarImageMenu;
    std::vector<std::string> avatarsList;  // sprites, in the order of the avatars' objects
    std::vector<eng::Ref<eng::GameObject>> selectorParentList;
    eng::Ref<StickWithItUI> selecter;
    eng::Ref<eng::ui::InputField> playerNameInputField;
    eng::Ref<eng::ui::Text> playerNameTextMenu;
    eng::Ref<eng::GameObject> Panel;

    // The stored avatar, 0 when it names none of those on offer.
    int getSelectedImageSavedIndex() const;
    std::string getSavedPlayerName() const;
    void setPlayerAvatarImage(const std::string& image);
    void saveSelectedImageIndex(eng::Transform& selectedImage);
    void savePlayerName(const std::string& text);

protected:
    void start() override;
};

// The avatar selection frame: sits first in the chosen avatar's slot.
class StickWithItUI : public eng::Component {
public:
    eng::Ref<ProfileCreator> profileCreator;
    eng::Ref<eng::GameObject> target;

    void setTarget(eng::GameObject& slot);

protected:
    void start() override;
};
