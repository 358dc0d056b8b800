/*
 * Builds small scenes in an Engine and drives the UI widgets from code, with no drawing or real
 * input. Listeners append what they hear to vectors, which are then compared whole, so a missing,
 * extra or misplaced notice fails the test. The tap tests share one menu scene, whose ticking
 * component and button listeners write to a single journal and so show the order of clicks and
 * updates. Taps and fades need frames to be run before their result shows, while setters and
 * direct clicks act at once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/event_system.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/input_field.h"
#include "platform/engine/ui/scroll.h"
#include "platform/engine/ui/slider.h"
#include "platform/engine/ui/tap.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/toggle.h"

namespace {

using eng::Component;
using eng::Engine;
using eng::GameObject;
using namespace eng::ui;

// Notes each update, so a test can see where in the frame a click landed.
class Ticker : public Component {
public:
    // Keeps a reference, so the journal has to outlive any frame this component is updated in.
    explicit Ticker(std::vector<std::string>& journal) : journal_(journal) {}

protected:
    void update() override { journal_.push_back("update"); }

private:
    std::vector<std::string>& journal_;
};

// A game component with named operations, as scene builders wire buttons to.
class Shop : public Component {
public:
    Shop() {
        // The bound argument arrives as std::any. An empty one is recorded as 0, and one that
        // holds something other than an int makes any_cast throw.
        operation("buy", [this](const std::any& a) {
            bought.push_back(a.has_value() ? std::any_cast<int>(a) : 0);
        });
    }
    std::vector<int> bought;
};

// A scene with one object for each way a tap can turn out. The listeners and the Ticker hold
// addresses inside this object, so a Menu has to stay where it was constructed.
struct Menu {
    Engine e;
    std::vector<std::string> journal;
    Button* play = nullptr;

    Menu() {
        auto& canvas = e.create("Canvas");
        canvas.addComponent<Ticker>(journal);
        auto& menu = e.create("Menu", canvas);
        play = &button(menu, "Play");
        button(menu, "Locked").setInteractable(false);
        // Disables the component and leaves its object active, which a tap reports as
        // NotInteractable rather than Inactive.
        button(menu, "Off").setEnabled(false);
        auto& hidden = e.create("Hidden", menu);
        button(hidden, "Deep");
        // Deep itself stays active. It is out of reach because its parent is off, so the tap has
        // to look at the ancestors too.
        hidden.setActive(false);
        e.create("Label", menu).addComponent<Text>("PLAY");
    }

    Button& button(GameObject& parent, const std::string& name) {
        auto& b = e.create(name, parent).addComponent<Button>();
        // The name is captured by value because the parameter is gone by the time a click runs the
        // listener.
        b.onClick.connect([this, name] { journal.push_back("click " + name); });
        return b;
    }

    // Matches whole entries, so names that have no listener, such as Label and Gone, simply count
    // 0.
    int clicks(const std::string& name) const {
        return static_cast<int>(std::count(journal.begin(), journal.end(), "click " + name));
    }
};

TEST(Tap, ReachesOnlyActiveInteractableButtonsAndSaysWhy) {
    struct Case {
        const char* path;
        TapResult expected;
        const char* name;
    };
    const Case cases[] = {
        {"Canvas/Menu/Play", TapResult::Clicked, "Play"},
        {"Canvas/Menu/Locked", TapResult::NotInteractable, "Locked"},
        {"Canvas/Menu/Off", TapResult::NotInteractable, "Off"},
        {"Canvas/Menu/Hidden/Deep", TapResult::Inactive, "Deep"},
        {"Canvas/Menu/Label", TapResult::NoButton, "Label"},
        {"Canvas/Menu/Gone", TapResult::NotFound, "Gone"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        Menu m;
        std::vector<TapResult> seen;
        tap(m.e, c.path, [&](TapResult r) { seen.push_back(r); });
        // Asked while the tap is still waiting. Had the probe clicked as well, the count for Play
        // below would be 2 instead of 1.
        EXPECT_EQ(probeTap(m.e, c.path), c.expected);
        m.e.frame();
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0], c.expected);
        EXPECT_EQ(m.clicks(c.name), c.expected == TapResult::Clicked ? 1 : 0);
        // Without a callback the verdict comes back as a bool. No frame follows, so this second
        // tap adds no click.
        EXPECT_EQ(tap(m.e, c.path), c.expected == TapResult::Clicked);
    }
}

TEST(Tap, ClicksInTheUpdatePhaseOfTheNextFrameJudgedThen) {
    Menu m;
    m.e.frame();
    // Drops the first frame's "update", so the journal below holds the tapped frame alone.
    m.journal.clear();

    EXPECT_TRUE(tap(m.e, "Canvas/Menu/Play"));
    EXPECT_EQ(m.clicks("Play"), 0);  // nothing until the frame
    m.e.frame();
    EXPECT_EQ(m.journal, (std::vector<std::string>{"click Play", "update"}));
    m.e.frame();
    EXPECT_EQ(m.clicks("Play"), 1);  // once only

    // Hidden after the tap but before the frame: the finger finds nothing to press.
    TapResult result = TapResult::Clicked;
    // The result starts as Clicked, so the check below passes only if the callback really ran.
    tap(m.e, "Canvas/Menu/Play", [&](TapResult r) { result = r; });
    // The path still resolves when the parent is switched off, hence Inactive and not NotFound.
    m.e.find("Canvas/Menu")->setActive(false);
    m.e.frame();
    EXPECT_EQ(result, TapResult::Inactive);
    EXPECT_EQ(m.clicks("Play"), 1);
}

TEST(Button, ListenersRunInOrderAndBindingsReachOperations) {
    Engine e;
    auto& b = e.create("Buy").addComponent<Button>();
    auto& shop = e.create("Shop").addComponent<Shop>();
    std::vector<int> order;
    b.onClick.connect([&] { order.push_back(1); });
    const auto second = b.onClick.connect([&] { order.push_back(2); });
    // The binding sits between listeners 2 and 3. It leaves no mark in the order vector and shows
    // up in shop.bought instead.
    b.bindOperation(shop, "buy", 5);
    b.onClick.connect([&] { order.push_back(3); });

    EXPECT_TRUE(b.click());
    b.onClick.disconnect(second);
    EXPECT_TRUE(b.click());
    // The first click gives 1, 2, 3. The second comes after listener 2 was disconnected and gives
    // 1, 3.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 1, 3}));
    EXPECT_EQ(shop.bought, (std::vector<int>{5, 5}));

    b.setInteractable(false);
    EXPECT_FALSE(b.click());
    b.setInteractable(true);
    b.gameObject().setActive(false);
    EXPECT_FALSE(b.click());
    b.gameObject().setActive(true);
    // Still the five entries from before, so neither refused click ran a listener.
    EXPECT_EQ(order.size(), 5u);

    // A target gone since wiring is skipped; a wiring typo is loud.
    e.destroy(shop.gameObject());
    EXPECT_TRUE(b.click());
    // Clears the earlier listeners, leaving the misspelt binding as the sole one. Its name is
    // looked up at the click, since binding it does not throw.
    b.onClick.disconnectAll();
    auto& other = e.create("Other").addComponent<Shop>();
    b.bindOperation(other, "buyy");
    EXPECT_THROW(b.click(), std::logic_error);
}

TEST(Slider, ClampsAndTellsOnlyOfChanges) {
    Engine e;
    auto& s = e.create("Sensitivity").addComponent<Slider>(0.0f, 3.0f, 1.0f);
    std::vector<float> heard;
    s.onValueChanged.connect([&](float v) { heard.push_back(v); });
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float set;
        float value;
    };
    // Six sets make three notices. The repeated 2.5 changes nothing, 7 clamps to 3 and is heard, 9
    // clamps to the same 3 and is not, and -1 clamps to 0. NaN arrives when the value is already 0
    // and leaves it there in silence.
    for (const Case c : {Case{2.5f, 2.5f}, Case{2.5f, 2.5f}, Case{7.0f, 3.0f}, Case{9.0f, 3.0f},
                         Case{-1.0f, 0.0f}, Case{nan, 0.0f}}) {
        s.setValue(c.set);
        EXPECT_EQ(s.value(), c.value) << "set " << c.set;
    }
    EXPECT_EQ(heard, (std::vector<float>{2.5f, 3.0f, 0.0f}));

    // This 2 is missing from the list below, where 1.5 follows directly on 0.
    s.setValueWithoutNotify(2.0f);
    EXPECT_EQ(s.value(), 2.0f);
    s.setMaxValue(1.5f);  // the value moves inside the new range, and says so
    EXPECT_EQ(s.value(), 1.5f);
    // Widening the range leaves 1.5 alone and sends no notice. It also makes room for the 4 set
    // further down.
    s.setMaxValue(5.0f);
    s.setWholeNumbers(true);  // 1.5 rounds half to even
    EXPECT_EQ(s.value(), 2.0f);
    EXPECT_EQ(heard, (std::vector<float>{2.5f, 3.0f, 0.0f, 1.5f, 2.0f}));
    s.setValue(3.7f);
    EXPECT_EQ(s.value(), 4.0f);
    // The position within the range 0 to 5, so 4 / 5 = 0.8.
    EXPECT_FLOAT_EQ(s.normalizedValue(), 0.8f);
}

TEST(Image, FillClampsAndRealTimeFadeRunsWhilePaused) {
    Engine e;
    auto& img = e.create("Fade").addComponent<Image>("black");
    struct Fill {
        float set;
        float read;
    };
    // NaN comes last, when the fill is already 0, and must not be stored.
    for (const Fill f : {Fill{0.3f, 0.3f}, Fill{1.7f, 1.0f}, Fill{-0.5f, 0.0f},
                         Fill{std::numeric_limits<float>::quiet_NaN(), 0.0f}}) {
        img.setFillAmount(f.set);
        EXPECT_EQ(img.fillAmount(), f.read) << f.set;
    }

    struct Case {
        bool realTime;
        float timeScale;
        float halfway;
        float end;
    };
    // Each row fades from 1 to 0 over one second and is read after 0.5 and 1 real second. At scale
    // 0.5 a game-time fade has covered 0.25 s and then 0.5 s, giving 0.75 and 0.5, and at scale 0
    // it stays at 1.
    for (const Case c : {Case{true, 0.0f, 0.5f, 0.0f}, Case{false, 0.0f, 1.0f, 1.0f},
                         Case{false, 0.5f, 0.75f, 0.5f}, Case{true, 0.5f, 0.5f, 0.0f}}) {
        SCOPED_TRACE(testing::Message() << "real " << c.realTime << " scale " << c.timeScale);
        // Some rows leave their fade unfinished, so the alpha is put back to 1 and the new fade
        // has to replace the old one.
        img.setAlpha(1.0f);
        e.time().setTimeScale(c.timeScale);
        img.crossFadeAlpha(0.0f, 1.0f, c.realTime);
        e.runFor(0.5);
        EXPECT_NEAR(img.alpha(), c.halfway, 1e-4);
        e.runFor(0.5);
        EXPECT_NEAR(img.alpha(), c.end, 1e-4);
    }
    e.time().setTimeScale(1.0f);
    // A zero duration applies the target at once, with no frame run and no fade left going.
    img.crossFadeAlpha(0.25f, 0.0f, true);
    EXPECT_EQ(img.alpha(), 0.25f);
    EXPECT_FALSE(img.fading());

    img.setNativeSize();
    EXPECT_TRUE(img.atNativeSize());
    // Native size belongs to the sprite it was taken from, so a new sprite ends it.
    img.setSprite("white");
    EXPECT_FALSE(img.atNativeSize());
}

TEST(Widgets, ScrollValuesClampToUnitRange) {
    Engine e;
    auto& bar = e.create("Bar").addComponent<Scrollbar>();
    // 16 * 0.065 is 1.04, just past the end of the range.
    bar.setValue(16 * 0.065f);
    EXPECT_EQ(bar.value(), 1.0f);
    bar.setValue(0.35f);
    EXPECT_EQ(bar.value(), 0.35f);
    bar.setSize(-2.0f);
    EXPECT_EQ(bar.size(), 0.0f);

    auto& view = e.create("View").addComponent<ScrollRect>();
    view.setHorizontalNormalizedPosition(0.54f);
    view.setHorizontalNormalizedPosition(view.horizontalNormalizedPosition() + 0.6f);
    // 0.54 + 0.6 = 1.14 clamps to 1. The vertical position was never set, so its 1 is the starting
    // value.
    EXPECT_EQ(view.normalizedPosition(), glm::vec2(1.0f, 1.0f));
    view.setVerticalNormalizedPosition(-3.0f);
    EXPECT_EQ(view.normalizedPosition(), glm::vec2(1.0f, 0.0f));
}

TEST(Widgets, InputFieldLimitsCharactersAndReportsEdits) {
    Engine e;
    auto& name = e.create("Name").addComponent<InputField>();
    auto& hint = e.create("Hint").addComponent<Text>("Enter name");
    name.placeholder = hint;
    std::vector<std::string> changed;
    std::vector<std::string> ended;
    name.onValueChanged.connect([&](const std::string& t) { changed.push_back(t); });
    name.onEndEdit.connect([&](const std::string& t) { ended.push_back(t); });

    name.setCharacterLimit(15);
    name.type("ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(name.text(), "ABCDEFGHIJKLMNO");
    // Typing replaces the whole text instead of adding to it.
    name.type("ABCDEFGHIJKLMNOxyz");  // the same after the cut: no change
    name.endEdit();
    EXPECT_EQ(changed, (std::vector<std::string>{"ABCDEFGHIJKLMNO"}));
    EXPECT_EQ(ended, (std::vector<std::string>{"ABCDEFGHIJKLMNO"}));

    // Characters, not bytes: "é" is two bytes and is never split.
    name.setCharacterLimit(3);
    name.type("h\xC3\xA9llo");
    EXPECT_EQ(name.text(), "h\xC3\xA9l");
    // Lowering the limit cuts the text already there, without waiting for the next edit.
    name.setCharacterLimit(2);
    EXPECT_EQ(name.text(), "h\xC3\xA9");
    // Zero means no limit, not an empty field.
    name.setCharacterLimit(0);
    name.type("a much longer name than before");
    EXPECT_EQ(name.text(), "a much longer name than before");
    ASSERT_TRUE(name.placeholder);
    name.placeholder->setText("Taken");
    EXPECT_EQ(hint.text(), "Taken");
}

TEST(Widgets, ToggleAndSelectionState) {
    Engine e;
    auto& t = e.create("Music").addComponent<Toggle>(true);
    std::vector<bool> heard;
    t.onValueChanged.connect([&](bool on) { heard.push_back(on); });
    t.setIsOn(true);
    t.setIsOn(false);
    t.setIsOnWithoutNotify(true);
    t.setIsOn(true);
    // One notice from four calls: the first and last set the state it already had, and the return
    // to true in between was silent.
    EXPECT_EQ(heard, (std::vector<bool>{false}));

    auto& events = e.service<EventSystem>();
    auto& first = e.create("First");
    events.setFirstSelected(&first);
    EXPECT_EQ(events.selected(), &first);
    // Both pointers are cleared by the destroy itself, as no frame runs before they are read.
    e.destroy(first);
    EXPECT_EQ(events.selected(), nullptr);
    EXPECT_EQ(events.firstSelected(), nullptr);
}

}  // namespace
