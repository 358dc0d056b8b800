/*
 * Exercises clip playback, renderer visibility, shared materials, animator and particle state, and
 * camera projection. Timeline events reach the components of the same object as named operations,
 * and the Hooks component records them along with visibility notices, so order and count can be
 * compared as lists. Some tests advance a timeline directly to hit exact times; others let the
 * engine run frames, which also brings in time scale and the main camera's visibility pass. The
 * anonymous namespace closes before the last test, which still uses Hooks because both are in the
 * same file.
 */
#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/anim/animator.h"
#include "platform/engine/anim/camera.h"
#include "platform/engine/anim/materials.h"
#include "platform/engine/anim/particles.h"
#include "platform/engine/anim/renderer.h"
#include "platform/engine/anim/timeline.h"
#include "platform/engine/anim/visibility.h"
#include "platform/engine/device/device.h"
#include "platform/engine/engine.h"
#include "platform/engine/math.h"

namespace {

using eng::Camera;
using eng::Clip;
using eng::Component;
using eng::Engine;
using eng::GameObject;
using eng::Timeline;

// Receives the clip's events as a game component would, noting when each came.
class Hooks : public Component {
public:
    struct Hit {
        std::string name;
        double time;
    };

    Hooks() {
        // The name is captured by value because the loop variable is gone when the operation runs;
        // the string literal it points to lasts for the whole program.
        for (const char* name : {"fadeOut", "playSound", "loadScene"})
            operation(name, [this, name] { note(name); });
        // The hit is noted before the object is hidden, so the record exists even though playback
        // ends there.
        operation("setFalse", [this] {
            note("setFalse");
            gameObject().setActive(false);
        });
    }

    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& h : hits) out.push_back(h.name);
        return out;
    }

    std::vector<Hit> hits;  // with the real time since start-up
    std::vector<std::string> seen;

protected:
    void onBecameVisible() override { seen.push_back("visible"); }
    void onBecameInvisible() override { seen.push_back("invisible"); }

private:
    // Real time keeps running when the time scale is zero, so hits in paused cases still get a
    // useful stamp.
    void note(const char* name) { hits.push_back({name, engine().time().exactRealtime()}); }
};

Clip overlay(bool loop = false) {
    Clip c;
    c.name = "overlay";
    c.length = 1.0f;
    c.loop = loop;
    // Listed out of order on purpose: they must fire by time, not by position. The last one sits
    // exactly on the clip's end, which checks that the end itself is included.
    c.events = {{1.0f, "loadScene", {}}, {0.25f, "fadeOut", {}}, {0.5f, "playSound", {}}};
    return c;
}

TEST(Timeline, EventsFireOnceAtTheirTimesInGameOrRealTime) {
    struct Case {
        const char* label;
        Timeline::Mode mode;
        float timeScale;
        double frameTime;
        std::vector<std::string> fired;
    };
    const std::vector<std::string> all{"fadeOut", "playSound", "loadScene"};
    // Each case runs for two seconds. At a scale of 0.36 the clip gets to 0.72, past the events at
    // 0.25 and 0.5 but short of the one at 1.0. A frame of 5 s passes all three at once and must
    // still fire them in order.
    const Case cases[] = {
        {"game time, running", Timeline::Mode::GameTime, 1.0f, 1.0 / 60, all},
        {"game time, paused", Timeline::Mode::GameTime, 0.0f, 1.0 / 60, {}},
        {"game time, slowed", Timeline::Mode::GameTime, 0.36f, 1.0 / 60, {"fadeOut", "playSound"}},
        {"real time, paused", Timeline::Mode::RealTime, 0.0f, 1.0 / 60, all},
        {"real time, one huge frame", Timeline::Mode::RealTime, 0.0f, 5.0, all},
        {"game time, one huge frame", Timeline::Mode::GameTime, 1.0f, 5.0, all},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Engine e;
        e.setFrameTime(c.frameTime);
        e.time().setTimeScale(c.timeScale);
        auto& o = e.create("LoadingScreen");
        auto& hooks = o.addComponent<Hooks>();
        auto& t = o.addComponent<Timeline>(c.mode);
        t.addClip(overlay());
        ASSERT_TRUE(t.play("overlay"));
        e.runFor(2.0);
        EXPECT_EQ(hooks.names(), c.fired);
        // The last event lies at the end of the clip, so the timeline has stopped exactly when all
        // the events have fired.
        EXPECT_EQ(t.isPlaying(), c.fired.size() < all.size());
        // Hits carry real time, which matches clip time only at a scale of 1, and a huge frame
        // would say nothing about precision.
        if (c.frameTime < 1.0 && c.timeScale == 1.0f) {
            // Each lands in the first frame whose time reaches it.
            const double at[] = {0.25, 0.5, 1.0};
            for (std::size_t i = 0; i < hooks.hits.size(); ++i) {
                EXPECT_GE(hooks.hits[i].time, at[i] - 1e-6);
                EXPECT_LT(hooks.hits[i].time, at[i] + c.frameTime);
            }
        }
    }
}

TEST(Timeline, LoopingClipFiresEveryPassAndTracksInterpolate) {
    Engine e;
    auto& o = e.create("Bar");
    auto& hooks = o.addComponent<Hooks>();
    auto& t = o.addComponent<Timeline>();
    float slider = -1.0f;
    Clip c = overlay(true);
    c.tracks.push_back({{{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}}, [&](float v) { slider = v; }});
    t.addClip(c);
    t.play("overlay");

    struct Step {
        float dt;
        float value;
        float normalized;
    };
    // The track rises to 1 at 0.5 and falls back to 0 at 1. Position 0.125 gives 0.25, and 0.625
    // gives 0.75. The third step lands exactly on the end, which wraps to 0, and the fourth
    // reaches 0.75 with value 0.5. All steps are binary fractions, so their sums are exact.
    for (const Step s : {Step{0.125f, 0.25f, 0.125f}, Step{0.5f, 0.75f, 0.625f},
                         Step{0.375f, 0.0f, 0.0f}, Step{0.75f, 0.5f, 0.75f}}) {
        t.advance(s.dt);
        EXPECT_FLOAT_EQ(slider, s.value);
        EXPECT_FLOAT_EQ(t.normalizedTime(), s.normalized);
    }
    EXPECT_EQ(hooks.names(), (std::vector<std::string>{"fadeOut", "playSound", "loadScene",
                                                       "fadeOut", "playSound"}));
    // From 0.75 on by 2.5: the end of this pass, two whole passes, a quarter of the next.
    hooks.hits.clear();
    t.advance(2.5f);
    EXPECT_EQ(hooks.names(), (std::vector<std::string>{"loadScene", "fadeOut", "playSound",
                                                       "loadScene", "fadeOut", "playSound",
                                                       "loadScene", "fadeOut"}));
    EXPECT_TRUE(t.isPlaying());
}

TEST(Timeline, AnEventThatHidesTheObjectEndsThePlaythroughThere) {
    Engine e;
    GameObject* o = nullptr;
    Hooks* hooks = nullptr;
    Timeline* t = nullptr;
    {
        auto b = e.batch();  // as a scene build: configured before it wakes
        o = &e.create("UI_Loading");
        hooks = &o->addComponent<Hooks>();
        t = &o->addComponent<Timeline>(Timeline::Mode::RealTime);
        Clip c;
        c.name = "close";
        c.length = 1.0f;
        c.events = {{0.5f, "setFalse", {}}, {0.75f, "loadScene", {}}};
        t->addClip(c);
        t->setPlayOnEnable("close");
    }
    // The clip starts by itself when the batch closes and the object wakes; nothing here calls
    // play.
    e.frame();
    EXPECT_TRUE(t->isPlaying("close"));

    e.frame(3.0);  // passes both times, but the object is gone after the first
    EXPECT_EQ(hooks->names(), (std::vector<std::string>{"setFalse"}));
    EXPECT_FALSE(o->activeSelf());

    // Shown again, it plays from the start.
    hooks->hits.clear();
    // The clip set to play on enable begins again at zero, with nothing left over from the long
    // frame.
    o->setActive(true);
    EXPECT_EQ(t->time(), 0.0f);
    // Passing 0.5 fires the hiding event a second time, again before the one at 0.75.
    e.runFor(0.6);
    EXPECT_EQ(hooks->names(), (std::vector<std::string>{"setFalse"}));
}

TEST(Timeline, EventsCanRestartOrStopTheirOwnTimeline) {
    Engine e;
    auto& o = e.create("MatchMaking");
    auto& hooks = o.addComponent<Hooks>();
    auto& t = o.addComponent<Timeline>();
    t.addClip(overlay());
    Clip next;
    next.name = "next";
    next.length = 2.0f;
    next.events = {{0.1f, "playSound", {}}};
    t.addClip(next);
    // A second component that answers to fadeOut. Hooks on the same object receives the event too,
    // so the switch is recorded as well as carried out.
    struct Switcher : Component {
        Timeline* t = nullptr;
        Switcher() {
            operation("fadeOut", [this] { t->play("next"); });
        }
    };
    o.addComponent<Switcher>().t = &t;
    t.play("overlay");
    // The time left over after the switch is not passed on to the new clip, or its event at 0.1
    // would already have fired.
    t.advance(5.0f);  // "fadeOut" switches clips: the old clip's later events never fire
    EXPECT_EQ(hooks.names(), (std::vector<std::string>{"fadeOut"}));
    EXPECT_TRUE(t.isPlaying("next"));
    t.advance(0.1f);
    EXPECT_EQ(hooks.names(), (std::vector<std::string>{"fadeOut", "playSound"}));
    // After stop, advancing has no effect, although the clip had most of its two seconds left.
    t.stop();
    t.advance(5.0f);
    EXPECT_EQ(hooks.hits.size(), 2u);
    EXPECT_FALSE(t.play("missing"));
}

TEST(Renderer, VisibilityChangesReachTheObjectsComponents) {
    Engine e;
    auto& o = e.create("Enemy");
    auto& hooks = o.addComponent<Hooks>();
    auto& r = o.addComponent<eng::Renderer>(
        std::vector<eng::Material>{eng::Material("body"), eng::Material("skin")});
    r.materials()[1].texture = "camo";
    r.setColor({1, 0, 0, 1});
    r.setVisible(true);
    // Setting the same value again is no change and must not send a second notice.
    r.setVisible(true);
    r.setVisible(false);
    EXPECT_EQ(hooks.seen, (std::vector<std::string>{"visible", "invisible"}));
    // The colour is checked on the first material and the texture on the second, so setting one
    // leaves the other slot's texture alone.
    EXPECT_EQ(r.materials()[0].color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(r.materials()[1].texture, "camo");
}

TEST(Renderer, RenderersNamingAMaterialShareItsOffsetsPerProperty) {
    Engine e;
    auto& a = e.create("SeaA").addComponent<eng::Renderer>(
        std::vector<eng::Material>{eng::Material("water")});
    auto& b = e.create("SeaB").addComponent<eng::Renderer>(
        std::vector<eng::Material>{eng::Material("water")});
    auto& land = e.create("Land").addComponent<eng::Renderer>(
        std::vector<eng::Material>{eng::Material("grass")});
    a.sharedMaterial().setTextureOffset("_MainTex", {0.25f, 0.0f});
    // Comparing addresses shows that one object stands behind the name, not two copies that happen
    // to agree.
    EXPECT_EQ(&a.sharedMaterial(), &b.sharedMaterial());
    EXPECT_EQ(b.sharedMaterial().textureOffset("_MainTex"), glm::vec2(0.25f, 0.0f));
    EXPECT_EQ(b.sharedMaterial().textureOffset("_DetailAlbedoMap"), glm::vec2(0.0f));
    EXPECT_EQ(land.sharedMaterial().textureOffset("_MainTex"), glm::vec2(0.0f));
    // The slot's own offset is the instance's, not the asset's.
    EXPECT_EQ(a.textureOffset(), glm::vec2(0.0f));
}

TEST(StateComponents, AnimatorAndParticlesKeepWhatTheyAreTold) {
    Engine e;
    auto& o = e.create("Crate");
    auto& a = o.addComponent<eng::Animator>();
    a.setBool("open", true);
    a.setTrigger("drop");
    EXPECT_TRUE(a.getBool("open"));
    EXPECT_EQ(a.getInteger("open"), 0);  // another type's parameter reads its default
    EXPECT_TRUE(a.getTrigger("drop"));
    a.resetTrigger("drop");
    EXPECT_FALSE(a.getTrigger("drop"));

    auto& fx = e.create("Sparks", o).addComponent<eng::Particles>();
    EXPECT_TRUE(fx.isPlaying());  // a shown effect runs
    fx.emit(12);
    fx.pause();
    EXPECT_FALSE(fx.isPlaying());
    // Clearing removes the living particles but not the running total, so 12 remain counted as
    // emitted.
    fx.clear();
    EXPECT_EQ(fx.particleCount(), 0);
    EXPECT_EQ(fx.emittedCount(), 12);
    // The effect was paused and hangs below the crate. Hiding and showing the parent must reach
    // the child and start it again.
    o.setActive(false);
    o.setActive(true);
    EXPECT_TRUE(fx.isPlaying());
}

TEST(Camera, MainCameraRaysAndViewportFollowThePose) {
    Engine e;
    e.service<eng::Device>().setScreenSize(1600, 900);
    // Two cameras that must not be chosen: this one has the tag but is disabled, the next is
    // enabled but has no tag.
    auto& off = e.create("Weapon");
    off.setTag("MainCamera");
    off.addComponent<Camera>().setEnabled(false);
    e.create("Untagged").addComponent<Camera>();
    auto& o = e.create("Main");
    o.setTag("MainCamera");
    auto& cam = o.addComponent<Camera>();
    ASSERT_EQ(Camera::main(e), &cam);
    EXPECT_FLOAT_EQ(cam.aspect(), 16.0f / 9.0f);

    o.transform().setPosition({1, 2, 3});
    o.transform().setRotation(eng::math::fromEulerDegrees({0, 90, 0}));
    const eng::Ray centre = cam.screenPointToRay({800, 450});
    EXPECT_NEAR(glm::length(centre.direction - o.transform().forward()), 0.0f, 1e-5f);
    EXPECT_NEAR(centre.direction.x, 1.0f, 1e-5f);  // yaw 90 looks down +X
    // Rays start on the near plane and not at the camera: x is 1 for the position plus 0.3 ahead.
    EXPECT_NEAR(glm::distance(centre.origin, glm::vec3(1.3f, 2, 3)), 0.0f, 1e-5f);

    // The top-right pixel's ray lands back on the top-right viewport corner.
    const eng::Ray corner = cam.screenPointToRay({1600, 900});
    const glm::vec3 v = cam.worldToViewportPoint(corner.origin + corner.direction * 50.0f);
    EXPECT_NEAR(v.x, 1.0f, 1e-4f);
    EXPECT_NEAR(v.y, 1.0f, 1e-4f);

    struct Case {
        glm::vec3 world;
        bool inView;
    };
    // The camera is at (1, 2, 3) looking along +X. The points are ten units ahead, ten behind, 37
    // to the side at a depth of ten, nearer than the near plane at 0.3, and beyond the far plane.
    for (const Case c : {Case{{11, 2, 3}, true}, Case{{-9, 2, 3}, false}, Case{{11, 2, 40}, false},
                         Case{{1.1f, 2, 3}, false}, Case{{2000, 2, 3}, false}}) {
        EXPECT_EQ(cam.isInView(c.world), c.inView)
            << c.world.x << "," << c.world.y << "," << c.world.z;
    }
    o.setActive(false);
    // The tagged but disabled camera and the untagged one are both still there, and neither may
    // step in.
    EXPECT_EQ(Camera::main(e), nullptr);
}

}  // namespace

TEST(Renderer, TheMainCameraDecidesWhatItSeesEachFrame) {
    Engine e;
    auto& cam = e.create("Camera");
    cam.setTag("MainCamera");
    auto& camera = cam.addComponent<eng::Camera>();
    // A far plane at 100 and a square view keep the cases below independent of defaults for range
    // and screen shape.
    camera.setFarClip(100.0f);
    camera.setAspect(1.0f);
    struct Case {
        const char* name;
        glm::vec3 at;
        glm::vec3 bounds;  // zero: the position alone
        bool seen;
    };
    // Bounds decide when they are given. The centre at 104 is past the far plane but its box
    // reaches back across 100, and the centre 30 to the side has a box 40 wide that reaches into
    // view.
    const std::vector<Case> cases = {
        {"Ahead", {0, 0, 20}, {0, 0, 0}, true},
        {"Behind", {0, 0, -20}, {0, 0, 0}, false},
        {"PastTheFarClip", {0, 0, 120}, {0, 0, 0}, false},
        {"BigPastTheFarClip", {0, 0, 104}, {10, 10, 10}, true},
        {"OffToTheSide", {30, 0, 20}, {0, 0, 0}, false},
        {"SideButReachingIn", {30, 0, 20}, {40, 2, 2}, true},
    };
    // Both vectors are filled in step with cases, so one index finds a case, its hooks and its
    // renderer.
    std::vector<Hooks*> hooks;
    std::vector<eng::Renderer*> renderers;
    for (const Case& c : cases) {
        auto& o = e.create(c.name);
        o.transform().setPosition(c.at);
        hooks.push_back(&o.addComponent<Hooks>());
        auto& r = o.addComponent<eng::Renderer>();
        if (c.bounds != glm::vec3(0.0f)) r.setBounds(glm::vec3(0.0f), c.bounds);
        renderers.push_back(&r);
    }
    e.frame();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(renderers[i]->isVisible(), cases[i].seen) << cases[i].name;
        // Renderers start out unseen, so those the camera misses get no notice at all, not even an
        // invisible one.
        EXPECT_EQ(hooks[i]->seen, cases[i].seen ? std::vector<std::string>{"visible"}
                                                : std::vector<std::string>{})
            << cases[i].name;
    }

    // Turned round, the camera loses what was ahead; one set by hand keeps its setting.
    renderers[0]->setVisible(true);
    cam.transform().setRotation(eng::math::angleAxis(180.0f, glm::vec3(0, 1, 0)));
    e.frame();
    EXPECT_TRUE(renderers[0]->isVisible());
    // What lay 20 units behind is now 20 ahead, while the big one at 104 is behind the camera.
    EXPECT_TRUE(renderers[1]->isVisible());
    EXPECT_FALSE(renderers[3]->isVisible());
    // Gives the decision back. The next frame then finds the object behind the camera and hides
    // it.
    renderers[0]->handVisibilityToCamera();
    e.frame();
    EXPECT_FALSE(renderers[0]->isVisible());

    // A renderer switched off is seen by nobody; with no main camera nothing changes.
    renderers[1]->setEnabled(false);
    e.frame();
    EXPECT_FALSE(renderers[1]->isVisible());
    // Enabled again and placed in view, it would be seen if a main camera were active. Without one
    // it keeps its last state, which is unseen.
    renderers[1]->setEnabled(true);
    cam.setActive(false);
    e.frame();
    EXPECT_FALSE(renderers[1]->isVisible());
    EXPECT_EQ(e.service<eng::Visibility>().rendererCount(), cases.size());
    // Destroys only the component, not its object. The pointer in the vector is dead from here on,
    // and the count must drop by one.
    e.destroy(renderers[2]);
    e.frame();
    EXPECT_EQ(e.service<eng::Visibility>().rendererCount(), cases.size() - 1);
}
