/*
 * Runs deathmatch screen components and the squad wiring in a simulated engine, stepping frames
 * and reading what was played, shown or registered. The tests build objects by hand, fill the
 * fields a scene would supply, then drive the component through frames, activation or calls by
 * handler name. Some components publish themselves or their values through statics that outlive an
 * engine, so the shared fixture resets that state around its tests. Fields have to be complete
 * before a component wakes, which is why objects are set up inactive or inside an engine batch and
 * released afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "deathmatch/BotsManager.h"
#include "deathmatch/RandomTextChanger.h"
#include "deathmatch/SquadMemberSetter.h"
#include "deathmatch/matchMakingSounds.h"
#include "deathmatch/playRandomVoiceOvers.h"
#include "deathmatch/setArmsInvincibleState.h"
#include "menu/SoundMananger.h"
#include "platform/engine/audio/audio.h"
#include "platform/kits/soldier/squad.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/ui/slider.h"
#include "platform/engine/ui/text.h"
#include "platform/kits/fps/fps_player.h"
#include "state/ClassWideState.h"

namespace {

class Presentation : public ::testing::Test {
protected:
    // Resetting before the test drops whatever an earlier test left in the statics. The reset in
    // the destructor body runs while the engine member still exists, because members are destroyed
    // only after that body ends.
    Presentation() { resetClassWideState(); }
    ~Presentation() override { resetClassWideState(); }

    int played(const std::string& clip) { return engine.service<eng::Audio>().playedCount(clip); }

    eng::Engine engine;
};

TEST_F(Presentation, VoiceOversPlayAtMostOncePerPauseDuringAFireFight) {
    auto& object = engine.create("Voices");
    object.addComponent<eng::AudioSource>();
    auto& voices = object.addComponent<playRandomVoiceOvers>();
    voices.audioClipArray = {"vo_a", "vo_b", "vo_c"};
    engine.frame();
    ASSERT_TRUE(playRandomVoiceOvers::instance);

    // Which clip comes up is random, so the pacing is judged on the sum of the three counts.
    const auto total = [&] { return played("vo_a") + played("vo_b") + played("vo_c"); };
    std::vector<double> playedAt;
    for (int frame = 0; frame < 60 * 40; ++frame) {
        // A bot firing ten times a second.
        if (frame % 6 == 0) {
            // The count is compared around the call to find the shots that really started a clip.
            // Shots that fall inside a pause leave it unchanged and are not recorded.
            const int before = total();
            playRandomVoiceOvers::instance->playRandomVoices();
            if (total() > before) playedAt.push_back(engine.time().exactTime());
        }
        engine.frame();
    }
    // The loop covers 40 s. With the longest gap of 5.1 s, plays at 0, 5.1 and so on up to 35.7
    // make 8; with the shortest gap of 1 s, plays at 0 to 39 make 40. The lower bound also keeps
    // the gap loop below from passing on an empty list.
    ASSERT_GE(playedAt.size(), 8u);
    ASSERT_LE(playedAt.size(), 40u);
    for (std::size_t i = 1; i < playedAt.size(); ++i) {
        const double gap = playedAt[i] - playedAt[i - 1];
        EXPECT_GE(gap, 1.0 - 1e-6);
        EXPECT_LE(gap, 5.0 + 0.1 + 1e-6);  // the next shot after the pause, a tenth later at most
    }
    // The product is zero as soon as one of the three clips was never played, so one check covers
    // them all.
    EXPECT_GT(played("vo_a") * played("vo_b") * played("vo_c"), 0) << "every clip comes up";

    voices.stopVoiceOvers();
    EXPECT_FALSE(object.getComponent<eng::AudioSource>()->isPlaying());
    // Gone with its scene, the class-wide one reads absent for the next bullet.
    engine.destroy(object);
    EXPECT_FALSE(playRandomVoiceOvers::instance);
}

TEST_F(Presentation, LoadingCaptionFollowsTheBarAcrossItsThresholds) {
    auto& object = engine.create("Loading");
    // Kept inactive while the fields are filled, so the changer first runs with its slider,
    // caption and thresholds in place.
    object.setActive(false);
    auto& slider = object.addComponent<eng::ui::Slider>(0.0f, 1.0f, 0.0f);
    auto& caption = object.addComponent<eng::ui::Text>("scene text");
    auto& changer = object.addComponent<RandomTextChanger>();
    changer.loadingSlider = slider;
    changer.targetText = caption;
    changer.str1 = "one";
    changer.str2 = "two";
    changer.str3 = "three";
    changer.str4 = "four";
    changer.str1Value = 0.1f;
    changer.str2Value = 0.3f;
    changer.str3Value = 0.6f;
    changer.str4Value = 0.9f;
    object.setActive(true);

    // The thresholds are inclusive lower bounds: 0.29 still shows "one", and exactly 0.3 switches
    // to "two". Below the first threshold nothing is written, so the caption keeps its scene text.
    const std::vector<std::pair<float, std::string>> steps = {
        {0.05f, "scene text"}, {0.1f, "one"}, {0.29f, "one"}, {0.3f, "two"},
        {0.6f, "three"},       {0.9f, "four"}, {1.0f, "four"},
    };
    for (const auto& [value, expected] : steps) {
        SCOPED_TRACE(value);
        slider.setValue(value);
        engine.frame();
        EXPECT_EQ(caption.text(), expected);
    }
    // Stopped, it leaves the caption alone.
    changer.temp = true;
    engine.frame();
    // A running changer would turn 0.3 into "two", so a caption that still reads "four" proves the
    // stop.
    slider.setValue(0.3f);
    engine.frame();
    EXPECT_EQ(caption.text(), "four");
}

TEST_F(Presentation, BotCountSteppersStayInsideTheirRanges) {
    auto& object = engine.create("Bots");
    auto& bots = object.addComponent<BotsManager>();
    bots.minNumberOfEnemies = 2;
    bots.maxNumberOfEnemies = 4;
    bots.minNumberOfAllies = 0;
    bots.maxNumberOfAllies = 3;
    bots.enemyText = engine.create("EnemyCount").addComponent<eng::ui::Text>();
    bots.allyText = engine.create("AllyCount").addComponent<eng::ui::Text>();
    engine.frame();
    // The first frame starts the count at the minimum and writes it to the label. The steps below
    // rely on that starting value.
    EXPECT_EQ(BotsManager::numberOfEnemies, 2);
    EXPECT_EQ(bots.enemyText->text(), "2");

    struct Step {
        bool enemies;
        int number;
        int expected;
    };
    // The steps build on one another, so their order matters. A step that would leave the range is
    // refused whole instead of being cut to the limit: from 1 ally, +5 would give 6, above the
    // maximum of 3, and the count stays 1, while +2 is then accepted and gives 3.
    const std::vector<Step> steps = {
        {true, -1, 2},  {true, 1, 3},   {true, 1, 4},  {true, 1, 4},  {true, -1, 3},
        {false, -1, 0}, {false, -1, 0}, {false, 1, 1}, {false, 5, 1}, {false, 2, 3},
        {false, 1, 3},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.enemies) + " " + std::to_string(s.number));
        // As a +1 / -1 button calls it.
        EXPECT_TRUE(bots.call(s.enemies ? "onClickEnemyChange" : "onClickAllyChange", s.number));
        // The static count and the label are checked separately, since one could change without
        // the other.
        EXPECT_EQ(s.enemies ? BotsManager::numberOfEnemies : BotsManager::numberOfAllies, s.expected);
        EXPECT_EQ((s.enemies ? bots.enemyText : bots.allyText)->text(), std::to_string(s.expected));
    }
}

TEST_F(Presentation, MatchMakingHandsOverOnceAndHidesTheScreen) {
    auto& soundObject = engine.create("Sound");
    // The cues get no reference to this object; hearing the clips below shows that they find it on
    // their own.
    auto& sound = soundObject.addComponent<SoundMananger>();
    sound.whoshSoundEffect = engine.create("Woosh").addComponent<eng::AudioSource>("woosh");
    sound.TransitionSound = engine.create("Transition").addComponent<eng::AudioSource>("transition");
    auto& screen = engine.create("MatchMaking");
    auto& cues = screen.addComponent<matchMakingSounds>();
    cues.matchMakingParent = screen;
    int starts = 0;
    // The check runs inside the event because only there is the order visible: listeners must be
    // called while the screen is still active, and hiding comes after.
    cues.onEndMatchMaking.connect([&] {
        ++starts;
        EXPECT_TRUE(screen.activeSelf()) << "the match starts before the screen goes";
    });
    engine.frame();

    // The screen's animation events, by name.
    for (const char* event : {"playWooshSound", "playTransitionSound", "endMatchMaking"})
        EXPECT_TRUE(cues.call(event)) << event;
    EXPECT_EQ(played("woosh"), 1);
    EXPECT_EQ(played("transition"), 1);
    EXPECT_EQ(starts, 1);
    EXPECT_FALSE(screen.activeSelf());
    // A repeated end event must not start the match again, so the count stays at 1.
    cues.endMatchMaking();
    EXPECT_EQ(starts, 1);
}

class Arms : public Presentation {
protected:
    // Builds a set of arms that is still hidden, with both looks filled in, so that showing it is
    // what triggers the choice of material. The ak47 flag decides which renderers the component
    // dresses: the separate hands and sleeves, or the single skinned mesh.
    setArmsInvincibleState& arms(const char* name, bool ak47) {
        auto& object = engine.create(name);
        object.setActive(false);
        auto& state = object.addComponent<setArmsInvincibleState>();
        state.fPSPlayer = *player;
        state.isAK47 = ak47;
        state.invincibleMaterial = eng::Material("arms_invincible");
        state.normalMaterial = eng::Material("arms_normal");
        state.invincibleHands = eng::Material("hands_invincible");
        state.normalHands = eng::Material("hands_normal");
        state.invincibleSleeve = eng::Material("sleeve_invincible");
        state.normalSleeve = eng::Material("sleeve_normal");
        state.skinnedMesh = {object.addComponent<eng::Renderer>()};
        for (auto& r : state.AK47skinnedMesh) r = engine.create("Hand", object).addComponent<eng::Renderer>();
        for (auto& r : state.AK47armsMeshRenderer) r = engine.create("Sleeve", object).addComponent<eng::Renderer>();
        return state;
    }
    // The base class, and with it the engine, is constructed before this initializer runs, so
    // creating the player here is valid. The engine owns the player.
    kit::FPSPlayer* player = &engine.create("Player").addComponent<kit::FPSPlayer>();
};

TEST_F(Arms, TakeTheLookOfTheInvulnerabilityWhenShownAndComeBackNormal) {
    auto& generic = arms("Arms", false);
    auto& ak47 = arms("AK47Arms", true);
    player->invulnerable = true;
    generic.gameObject().setActive(true);
    EXPECT_EQ(generic.skinnedMesh[0]->material().name, "arms_invincible");
    EXPECT_TRUE(setArmsInvincibleState::armsInvincibleState == &generic);

    // The next gun's arms come in before the old ones go: the newcomer keeps its registration.
    ak47.gameObject().setActive(true);
    generic.gameObject().setActive(false);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(ak47.AK47skinnedMesh[i]->material().name, "hands_invincible");
        EXPECT_EQ(ak47.AK47armsMeshRenderer[i]->material().name, "sleeve_invincible");
    }
    // Hiding puts the normal material back although the player is still invulnerable, so the reset
    // does not depend on the player's state.
    EXPECT_EQ(generic.skinnedMesh[0]->material().name, "arms_normal");
    EXPECT_TRUE(setArmsInvincibleState::armsInvincibleState == &ak47);
    EXPECT_TRUE(engine.log().seen("Disabled"));

    player->invulnerable = false;
    // The check is called through the static, which therefore has to point at the arms now on
    // screen; a stale pointer would leave the AK47 hands in their invincible look.
    setArmsInvincibleState::armsInvincibleState->checkAndSetInvincible();
    EXPECT_EQ(ak47.AK47skinnedMesh[0]->material().name, "hands_normal");
    EXPECT_TRUE(engine.log().seen("AK47 Arms normal"));

    // Shown again, the old arms still take their look.
    player->invulnerable = true;
    generic.gameObject().setActive(true);
    EXPECT_EQ(generic.skinnedMesh[0]->material().name, "arms_invincible");
    EXPECT_TRUE(setArmsInvincibleState::armsInvincibleState == &generic);
}

}  // namespace

namespace {

// The setter hands its members to the captain as the squad is created.
TEST(SquadWiring, TheCaptainGetsItsMembersInOrder) {
    eng::Engine engine;
    kit::SquadLeader* leader = nullptr;
    // Kept outside the batch so the captain's list can be compared with the original order
    // afterwards.
    std::vector<eng::Ref<kit::SquadFollower>> members;
    {
        auto batch = engine.batch();  // the setter wakes once its fields are in
        auto& captainObject = engine.create("Captain");
        leader = &captainObject.addComponent<kit::SquadLeader>();
        for (int i = 0; i < 3; ++i)
            members.emplace_back(engine.create("Member").addComponent<kit::SquadFollower>());
        auto& setter = captainObject.addComponent<SquadMemberSetter>();
        setter.captain = *leader;
        setter.squadMembers = members;
    }
    kit::SquadLeader& captain = *leader;
    ASSERT_EQ(captain.members().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(captain.members()[static_cast<std::size_t>(i)].get(), members[static_cast<std::size_t>(i)].get());
        // The rank is the zero-based position in the setter's list, so the first member gets 0 and
        // the captain is not counted.
        EXPECT_EQ(members[static_cast<std::size_t>(i)]->rank, i);
        EXPECT_EQ(members[static_cast<std::size_t>(i)]->leader.get(), &captain);
    }
}

}  // namespace
