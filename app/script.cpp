/*
 * Turns script text into checked command lines and plays them against a session. Parsing splits a
 * line into words and checks its shape before anything is played, and the player relies on that:
 * it reads word positions and parsed numbers without testing them again. One Player carries out
 * the lines in order and keeps the skill between them. A command answers with an empty text when
 * it worked, or with the reason it did not, and the first reason ends the run with the script's
 * name and line number in front. Commands that take time step the session frame by frame and ask
 * before each frame whether the run must stop.
 */
#include "app/script.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cstdint>
#include <optional>
#include <sstream>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "app/air_pilot.h"
#include "app/autoplayer.h"
#include "mission/JoystickMobile.h"
#include "platform/engine/device/device.h"
#include "scenes/aircombat/flight_ui.h"
#include "scenes/aircombat/mission_ui.h"
#include "platform/engine/ui/input_field.h"
#include "app/input_text.h"
#include "app/options.h"
#include "app/session.h"
#include "app/store_values.h"
#include "platform/engine/store/pref_store.h"
#include "platform/engine/text.h"
#include "platform/engine/ui/tap.h"
#include "platform/engine/ui/text.h"
#include "platform/services/ad_engine.h"
#include "state/LevelAndModeHandler.h"
#include "scenes/match_ui.h"
#include "scenes/mission_ui.h"
#include "state/PrefKeys.h"
#include "state/CashManager.h"

namespace runner {

namespace {

namespace fui = scenes::aircombat::flight_ui;

// More frames than any run plays, and still exact in a double.
constexpr std::int64_t kMostFrames = std::int64_t{1} << 52;
// waitOutAd turns this into a number of frames; at 0.02 s a frame it is 6000.
constexpr double kLongestAdSeconds = 120.0;  // longer than any ad the networks show

// Cuts a line into words at spaces, tabs and carriage returns. Quotes may open and close in the
// middle of a word, so a"b c"d is the single word ab cd. A # outside quotes ends the line even
// when it directly follows a letter. badQuote is set when the line ends with a quote still open.
std::vector<std::string> split(const std::string& line, bool& badQuote) {
    std::vector<std::string> words;
    std::string word;
    // quoted remembers that the word had quotes, so that "" still counts as a word: expect text
    // PATH "" has four words and checks for an empty label.
    bool inQuote = false, quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (inQuote) {
            if (c == '\\' && i + 1 < line.size()) {
                // Inside quotes a backslash takes the next character as it stands: \" is a quote
                // and \n is the letter n. Outside quotes it is an ordinary character.
                word += line[++i];
            } else if (c == '"') {
                inQuote = false;
            } else {
                word += c;
            }
        } else if (c == '"') {
            inQuote = quoted = true;
        } else if (c == '#') {
            // The word gathered so far is not lost: it is added after the loop.
            break;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            // Several separators in a row add no empty words. The carriage return is a separator
            // because getline cuts at the line feed alone and leaves it at the end of a line with
            // Windows endings.
            if (!word.empty() || quoted) words.push_back(word);
            word.clear();
            quoted = false;
        } else {
            word += c;
        }
    }
    badQuote = inQuote;
    if (!word.empty() || quoted) words.push_back(word);
    return words;
}

// Empty when the text does not parse. The shape check and the player read numbers through this
// same function, so a value that passed the check can be dereferenced when it is played.
std::optional<double> number(const std::string& text) { return parseFinite(text); }

// Checks one line's shape; returns a reason when it is malformed. The air game has a stick and
// a tilt to fly with and no revive offer.
std::string checkShape(const std::vector<std::string>& w, bool air) {
    // The count includes the command itself, so load SCENE is 2. Reading w[0] needs at least one
    // word, which parse ensures by skipping empty lines.
    const auto n = w.size();
    const std::string& c = w[0];
    // No wait outlasts the longest run; the run's own limit cuts it shorter when it comes.
    const auto seconds = [&](std::size_t i) {
        // The index is tested first, so a line that is too short is refused instead of being read
        // past its end.
        return i < n && number(w[i]) && *number(w[i]) >= 0 && *number(w[i]) <= kLongestRun;
    };
    const auto axisValue = [&](std::size_t i) {
        return i < n && number(w[i]) && std::abs(*number(w[i])) <= 1.0;
    };
    if (c == "load") return n == 2 ? "" : "load needs SCENE";
    if (c == "mode") return n == 2 && eng::parseInt(w[1]) ? "" : "mode needs a number";
    if (c == "pick")
        return n == 2 && (w[1] == "map" || w[1] == "random" || w[1] == "timed")
                   ? ""
                   : "pick needs map|random|timed";
    if (c == "skill")
        return n == 2 && number(w[1]) && *number(w[1]) >= 0 && *number(w[1]) <= 1
                   ? ""
                   : "skill needs a number 0..1";
    // Just the word count is checked here; a type or value that setTyped refuses is reported when
    // the line is played.
    if (c == "set") return n == 4 ? "" : "set needs KEY int|float|text VALUE";
    if (c == "delete") return n == 2 ? "" : "delete needs KEY";
    if (c == "tap") return n == 2 ? "" : "tap needs PATH";
    if (c == "type") return n == 3 ? "" : "type needs PATH TEXT";
    if (c == "press") return n == 3 && (w[1] == "button" || w[1] == "key") ? "" : "press needs button|key NAME";
    if (c == "hold") {
        if (n == 4 && (w[1] == "button" || w[1] == "key") && seconds(3)) return "";
        if (n == 5 && w[1] == "axis" && axisValue(3) && seconds(4)) return "";
        // Tested before the stick's own shape, so in the shooter this reason is given whatever
        // follows the word stick.
        if (n >= 2 && w[1] == "stick" && !air) return "hold stick is the air game's (--game aircombat)";
        if (n == 5 && w[1] == "stick" && axisValue(2) && axisValue(3) && seconds(4)) return "";
        return "hold needs button|key NAME SECONDS, axis NAME VALUE SECONDS or stick X Y SECONDS (VALUE, X, Y "
               "-1..1, SECONDS 0.." +
               boundText(kLongestRun) + ")";
    }
    if (c == "tilt") {
        if (!air) return "tilt is the air game's (--game aircombat)";
        return n == 3 && axisValue(1) && axisValue(2) ? "" : "tilt needs X Y (each -1..1)";
    }
    if (c == "wait") {
        if (n == 2 && w[1] == "ad") return "";
        if (n == 2 && seconds(1)) return "";
        if (n == 3 && w[1] == "real" && seconds(2)) return "";
        // Zero is allowed and plays no frame.
        if (n == 3 && w[1] == "frames" && eng::parseInt(w[2]) && *eng::parseInt(w[2]) >= 0) return "";
        return "wait needs SECONDS, real SECONDS, frames N or ad (SECONDS 0.." + boundText(kLongestRun) +
               ", N 0..2147483647)";
    }
    if (c == "focus") return n == 2 && (w[1] == "on" || w[1] == "off") ? "" : "focus needs on|off";
    if (c == "autoplay") {
        // Worked out first so that the two tests below can share it: a known outcome the game does
        // not offer gets its own reason, while an unknown one falls through to the general
        // message.
        const bool outcome = n >= 3 && w[1] == "until" &&
                             (w[2] == "victory" || w[2] == "defeat" || w[2] == "revive" ||
                              w[2] == "result");
        if (outcome && air && w[2] == "revive")
            return "autoplay until revive is the shooter's: an air mission has no revive offer";
        if (outcome && (n == 3 || (n == 4 && seconds(3)))) return "";
        return "autoplay needs until victory|defeat|revive|result [SECONDS] (SECONDS 0.." +
               boundText(kLongestRun) + ")";
    }
    // The kinds accepted here must match those Player::expect handles; a new kind has to be added
    // in both places.
    if (c == "expect") {
        if (n < 2) return "expect needs what to check";
        const std::string& k = w[1];
        if ((k == "active" || k == "inactive" || k == "absent") && n == 3) return "";
        if ((k == "text" || k == "pref") && n == 4) return "";
        if ((k == "log" || k == "scene") && n == 3) return "";
        if (k == "timescale" && n == 3 && number(w[2])) return "";
        return "unknown or malformed expectation";
    }
    return "unknown command " + echo(c);
}

// Carries out one command at a time on a session. The words given to play must have passed
// checkShape for the same game, since the branches index them and dereference their numbers
// directly. It holds references, so the session must outlive it.
class Player {
public:
    Player(Session& s) : s_(s), e_(s.engine()), skill_(s.options().skill) {}

    std::string play(const std::vector<std::string>& w);

private:
    // Plays up to count frames; false when the run's limit came first.
    bool frames(std::int64_t count) {
        for (std::int64_t i = 0; i < count; ++i) {
            // Asked before each frame, so a run already at its limit plays no further frame, while
            // a count of 0 succeeds even then.
            if (s_.timeUp()) return false;
            s_.frame();
        }
        return true;
    }
    // Real seconds as whole frames, rounded up so that the time is covered: 0.05 s at 0.02 s a
    // frame is 2.5, so 3 frames. The small subtraction keeps a quotient that rounding left a hair
    // above 5 from costing a sixth frame.
    std::int64_t framesFor(double realSeconds) const {
        // Counted in doubles: seconds and frame times come from the script and the options.
        const double count = std::ceil(realSeconds / e_.frameTime() - 1e-9);
        // The cap keeps the value within what the cast to a 64-bit integer can hold.
        return count < kMostFrames ? static_cast<std::int64_t>(std::max(count, 0.0)) : kMostFrames;
    }
    // The session's timeUp is true both for the time limit and for a quit; this tells the two
    // apart for the message, naming the quit when both hold.
    std::string stopped(const std::string& what) const {
        if (e_.quitRequested()) return what + ": the game quit first";
        return what + ": the run reached --max-sim-seconds " + eng::formatFloat(s_.options().maxSimSeconds) +
               " first";
    }
    // A whole number is taken as a build index before names are looked up, so a scene whose name
    // is itself a number can't be reached by that name.
    int sceneIndex(const std::string& scene) const {
        if (const auto i = eng::parseInt(scene)) return *i;
        return e_.buildList().indexOf(scene);
    }
    std::string expect(const std::vector<std::string>& w);
    std::string waitOutAd();
    std::string autoplay(const std::string& outcome, double seconds);
    std::string autoplayAir(const std::string& outcome, double seconds);
    std::string holdStick(float x, float y, double seconds);
    // The air mission's stick while it is on screen (or, with hidden, at all).
    JoystickMobile* stick(bool hidden = false) const;
    bool open(std::string_view path) const { return AutoPlayer::shown(e_, path); }

    Session& s_;
    eng::Engine& e_;
    // Handed to the automatic player or pilot when an autoplay command builds one, so a skill line
    // takes effect from the next autoplay.
    double skill_;
};

// Picks the branch by the first word and returns an empty text on success. The order of the
// branches matters for hold, whose stick form has to be caught before the general one.
std::string Player::play(const std::vector<std::string>& w) {
    const std::string& c = w[0];
    if (c == "load") {
        const int index = sceneIndex(w[1]);
        // The index is tested here because Session::loadScene passes it to the engine unchecked.
        if (!e_.buildList().valid(index)) return "no scene " + echo(w[1]) + " in the build list";
        s_.loadScene(index);
    } else if (c == "mode") {
        // Written both class-wide and to the store, as Session::bootGameplay does, so the two
        // agree.
        LevelAndModeHandler::currentMode = *eng::parseInt(w[1]);
        e_.prefs().setInt(keys::GameMode, LevelAndModeHandler::currentMode);
    } else if (c == "pick") {
        // As the menu's deathmatch picks set them: a fixed map clears both.
        LevelAndModeHandler::random_Mode = w[1] == "random";
        // Both flags are assigned on each pick: timed after random turns random off again.
        LevelAndModeHandler::TimerMode = w[1] == "timed";
    } else if (c == "set") {
        try {
            // As the runner's --set: on a fresh store, over its first-run values, not under
            // (the air game's store has none of the shooter's).
            if (!s_.air() && CashManager::isFirstRun(e_.prefs()))
                CashManager::writeFirstRunValues(e_.prefs());
            setTyped(e_.prefs(), w[1], w[2], w[3]);
        } catch (const std::invalid_argument& err) {
            // A refused type or value becomes this line's failure, with its line number, instead
            // of an exception leaving the run.
            return err.what();
        }
    } else if (c == "delete") {
        e_.prefs().deleteKey(w[1]);
    } else if (c == "tap") {
        // Starts as NotFound, so a tap whose callback has not come by the end of the frame below
        // counts as a miss.
        auto result = eng::ui::TapResult::NotFound;
        eng::ui::tap(e_, w[1], [&result](eng::ui::TapResult r) { result = r; });
        if (!frames(1)) return stopped("tap " + w[1]);
        if (result != eng::ui::TapResult::Clicked) return "tap " + w[1] + " missed: " + std::string(eng::ui::toString(result));
    } else if (c == "type") {
        // Into a text input on screen, then out of it, as a person confirms what they typed.
        eng::GameObject* o = e_.find(w[1], true);
        // An input that exists but is inactive, or has an inactive parent, is treated like a
        // missing one.
        auto* field = o && o->activeInHierarchy() ? o->getComponent<eng::ui::InputField>() : nullptr;
        if (!field) return "type " + w[1] + ": no text input on screen there";
        field->type(w[2]);
        field->endEdit();
        if (!frames(1)) return stopped("type " + w[1]);
    } else if (c == "hold" && w[1] == "stick") {
        // The general hold branch below would take this for a button named after X.
        return holdStick(static_cast<float>(*number(w[2])), static_cast<float>(*number(w[3])), *number(w[4]));
    } else if (c == "tilt") {
        // Held as it is until the next tilt, as a hand holds the phone.
        auto& device = e_.service<eng::Device>();
        // A script gives X and Y alone, so the Z the device already had is kept.
        const glm::vec3 was = device.acceleration();
        device.setAcceleration({static_cast<float>(*number(w[1])), static_cast<float>(*number(w[2])), was.z});
    } else if (c == "press" || c == "hold") {
        const bool axis = w[1] == "axis";
        // Keys travel through the same call as buttons, under a prefix: hold key W 1 holds the
        // button key:W.
        const std::string name = w[1] == "key" ? "key:" + w[2] : w[2];
        // An axis has its value before the seconds, which puts them one word later than for a
        // button or key. A press has no seconds at all, so its count must not be read from the
        // words.
        const std::int64_t count = c == "press" ? 1 : framesFor(*number(axis ? w[4] : w[3]));
        if (axis)
            e_.input().setAxis(name, static_cast<float>(*number(w[3])));
        else
            e_.input().setButton(name, true);
        // The result is kept rather than acted on at once, so the control is let go even when the
        // run stops in the middle of the hold.
        const bool held = frames(count);
        if (axis)
            e_.input().setAxis(name, 0.0f);
        else
            e_.input().setButton(name, false);
        // The extra frame makes a press cost two frames: one held and one released.
        if (!held || !frames(1)) return stopped(c + " " + w[2]);  // the release is seen
    } else if (c == "wait") {
        if (w[1] == "ad") return waitOutAd();
        if (w[1] == "frames") {
            if (!frames(*eng::parseInt(w[2]))) return stopped("wait");
        } else if (w[1] == "real") {
            // Counted in frames at the engine's frame time, so unlike the plain wait below it does
            // not depend on how fast the game clock moves.
            if (!frames(framesFor(*number(w[2])))) return stopped("wait");
        } else {
            // Waits on the clock itself: from 10 s, wait 2 ends with the first frame that reaches
            // 12 s. The small slack keeps a sum of frame times that falls just short of the target
            // from costing one more frame.
            const double until = e_.time().exactTime() + *number(w[1]) - 1e-7;
            while (e_.time().exactTime() < until) {
                // Also what ends the wait when the game clock stands still.
                if (s_.timeUp()) return stopped("wait");
                s_.frame();
            }
        }
    } else if (c == "skill") {
        skill_ = *number(w[1]);
    } else if (c == "focus") {
        e_.setFocus(w[1] == "on");
    } else if (c == "autoplay") {
        // Without SECONDS the player gets 600 s to reach the outcome.
        return autoplay(w[2], w.size() == 4 ? *number(w[3]) : 600.0);
    } else if (c == "expect") {
        return expect(w);
    }
    return "";
}

// A full-screen ad closes by itself; a person waits it out. Passes at once when none is up.
std::string Player::waitOutAd() {
    auto& ads = e_.service<svc::AdEngine>();
    // Lost focus counts as an ad being up, so after focus off this waits until focus returns or
    // the frames run out.
    const auto up = [&] { return ads.fullScreenShowing() || !e_.focused(); };
    for (std::int64_t left = framesFor(kLongestAdSeconds); up() && left > 0; --left) {
        if (s_.timeUp()) return stopped("wait ad");
        s_.frame();
    }
    // Asked again because the loop ends both when the ad has closed and when the count is used up.
    if (up()) return "wait ad: the ad was still up after " + eng::formatFloat(kLongestAdSeconds) + " s";
    return "";
}

// The thumb on the air mission's stick, thrown X right and Y up, for that much real time.
std::string Player::holdStick(float x, float y, double seconds) {
    // The local variable hides the method of the same name, hence this->. At this point the stick
    // must be on screen.
    JoystickMobile* stick = this->stick();
    if (!stick) return "hold stick: no stick on screen at " + std::string(fui::Stick);
    throwStick(*stick, {x, y});
    // Kept until the stick is let go, so a run that stops during the hold does not leave it
    // thrown.
    const bool held = frames(framesFor(seconds));
    // Let go even when the stick went off screen meanwhile (a lost mission hides the HUD).
    if (JoystickMobile* s = this->stick(true)) s->OnPointerUp();
    if (!held || !frames(1)) return stopped("hold stick");
    return "";
}

// Null when nothing is at the path, or when the stick is inactive and hidden was not asked for.
JoystickMobile* Player::stick(bool hidden) const {
    eng::GameObject* o = e_.find(fui::Stick, true);
    if (!o || (!hidden && !o->activeInHierarchy())) return nullptr;
    return o->getComponent<JoystickMobile>();
}

// The automatic pilot flies the mission until its score card or its game-over panel is up.
std::string Player::autoplayAir(const std::string& outcome, double seconds) {
    namespace ui = scenes::aircombat::ui;
    AirPilot pilot(s_, skill_, 1);
    // The deadline is on the real-time clock, not on the game clock that a plain wait follows.
    const double end = e_.time().exactRealtime() + seconds;
    std::string found;
    std::string failure;
    for (;;) {
        // The panels are looked at before the deadline and the run's limit, so a result that comes
        // up on the last allowed frame still counts.
        if (open(ui::ScoreCard)) found = "victory";
        else if (open(ui::GameOver)) found = "defeat";
        else if (e_.time().exactRealtime() >= end)
            failure = "autoplay: no " + outcome + " within " + eng::formatFloat(seconds) + " s";
        else if (s_.timeUp())
            failure = stopped("autoplay: no " + outcome + " yet");
        // Success and failure leave by the same way, so the pilot's controls are released in
        // either case.
        if (!found.empty() || !failure.empty()) break;
        // The pilot decides before the frame is stepped, so that frame plays with its input.
        pilot.think();
        s_.frame();
    }
    // The pilot's thumbs come off the controls, as the shooter's player lets go.
    pilot.release();
    if (!failure.empty()) return failure;
    // The outcome result accepts either ending; victory with the game-over panel up gives
    // "expected victory, found defeat".
    if (outcome == "result" || found == outcome) return "";
    return "autoplay: expected " + outcome + ", found " + found;
}

// Lets the automatic player fight until the panel of the outcome is up.
std::string Player::autoplay(const std::string& outcome, double seconds) {
    if (s_.air()) return autoplayAir(outcome, seconds);
    namespace ui = scenes::ui;
    // A level's result panels, or a match's.
    const auto won = [this] { return open(ui::Panels[1]) || open(ui::MatchPanels[2]); };
    const auto lost = [this] { return open(ui::Panels[2]) || open(ui::MatchPanels[3]); };
    // The revive offer ends the fight just when the script asked for it; with another outcome the
    // player goes on while it is up.
    const auto down = [this] { return open(ui::Panels[4]); };
    AutoPlayer player(s_, skill_, 1);
    const double end = e_.time().exactRealtime() + seconds;
    std::string found;
    while (found.empty()) {
        if (won()) found = "victory";
        else if (lost()) found = "defeat";
        else if (outcome == "revive" && down()) found = "revive";
        if (!found.empty()) break;
        // Reached when no awaited panel is up, so a result on the deadline's frame is still taken.
        if (e_.time().exactRealtime() >= end)
            return "autoplay: no " + outcome + " within " + eng::formatFloat(seconds) + " s";
        if (s_.timeUp()) return stopped("autoplay: no " + outcome + " yet");
        if (outcome != "revive" || !down()) player.think();
        s_.frame();
    }
    player.release();
    if (outcome == "result" || found == outcome) return "";
    return "autoplay: expected " + outcome + ", found " + found;
}

// Looks at the state as it stands and plays no frame, so a change that needs time must be waited
// for by an earlier command.
std::string Player::expect(const std::vector<std::string>& w) {
    const std::string& k = w[1];
    if (k == "active" || k == "inactive" || k == "absent") {
        eng::GameObject* o = e_.find(w[2], true);
        // An object under an inactive parent counts as inactive, even if it is switched on itself.
        const std::string found = !o ? "absent" : o->activeInHierarchy() ? "active" : "inactive";
        return found == k ? "" : "expected " + w[2] + " " + k + ", found " + found;
    }
    if (k == "text") {
        // The label need not be on screen: its text is compared whether or not the object is
        // active.
        eng::GameObject* o = e_.find(w[2], true);
        auto* label = o ? o->getComponent<eng::ui::Text>() : nullptr;
        if (!label) return "expected a text label at " + w[2] + ", found none";
        return label->text() == w[3] ? ""
                                     : "expected text \"" + w[3] + "\" at " + w[2] + ", found \"" +
                                           label->text() + "\"";
    }
    if (k == "pref") {
        // A missing key reads as absent, which is how expect pref KEY absent works. Values are
        // compared as text, so the script has to write them the way valueText prints them.
        const auto value = e_.prefs().get(w[2]);
        const std::string found = value ? valueText(*value) : "absent";
        return found == w[3] ? "" : "expected " + w[2] + " = " + w[3] + ", found " + found;
    }
    if (k == "log") return e_.log().seen(w[2]) ? "" : "expected a log line with \"" + w[2] + "\", found none";
    if (k == "scene") {
        // A name and an index both become an index before the comparison, so either form may be
        // used.
        const int want = sceneIndex(w[2]);
        return want == e_.activeSceneIndex()
                   ? ""
                   : "expected scene " + w[2] + ", found " + std::to_string(e_.activeSceneIndex()) +
                         " (" + e_.activeSceneName() + ")";
    }
    if (k == "timescale") {
        const double want = *number(w[2]);
        const float found = e_.time().timeScale();
        // The time scale is a float and the wanted value a double: 0.1 differs between the two by
        // about 1.5e-9, so an exact comparison would fail.
        return std::abs(found - want) < 1e-6 ? ""
                                              : "expected time scale " + w[2] + ", found " +
                                                    eng::formatFloat(found);
    }
    // checkShape lets through just the kinds handled above, so a parsed script does not get here.
    return "unknown expectation";
}

}  // namespace

// Checks the whole text before returning, so a mistake on the last line is found before the first
// command is played.
Script Script::parse(const std::string& text, const std::string& name, std::string_view game) {
    // Any other name gets the shooter's rules.
    const bool air = game == "aircombat";
    Script script;
    script.name_ = name;
    std::istringstream in(text);
    std::string line;
    // Blank and comment lines are counted too, so the number in a message is the line in the file.
    for (int number = 1; std::getline(in, line); ++number) {
        bool badQuote = false;
        auto words = split(line, badQuote);
        if (badQuote) throw ScriptSyntaxError(name + ":" + std::to_string(number) + ": unclosed quote");
        if (words.empty()) continue;
        if (const std::string why = checkShape(words, air); !why.empty())
            throw ScriptSyntaxError(name + ":" + std::to_string(number) + ": " + why);
        script.lines_.push_back({number, std::move(words)});
    }
    return script;
}

// The path doubles as the script's name, so it stands at the front of messages.
Script Script::load(const std::string& path, std::string_view game) {
    if (path.empty()) throw ScriptSyntaxError("an empty path names no script");
    // Read through stdio: a stream reads a directory as an empty script and hides the error.
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) throw ScriptSyntaxError("cannot read the script " + path + ": " + std::strerror(errno));
    std::string text;
    char buffer[1 << 16];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, got);
    // fread gives 0 both at the end and on an error, and ferror tells which. errno is saved before
    // fclose, which may change it.
    const int error = std::ferror(file) ? errno : 0;
    std::fclose(file);
    if (error != 0) throw ScriptSyntaxError("cannot read the script " + path + ": " + std::strerror(error));
    return parse(text, path, game);
}

// Stops at the first failure and leaves the later lines unplayed. The player is new for each run,
// so the skill starts from the options again.
std::string Script::run(Session& session) const {
    Player player(session);
    for (const auto& line : lines_) {
        const std::string failure = player.play(line.words);
        if (!failure.empty()) return name_ + ":" + std::to_string(line.number) + ": " + failure;
    }
    return "";
}

}  // namespace runner
