/*
 * Builds soldiers from the kit template in a bare engine and checks what the radar service and the
 * markers report: which markers are listed as soldiers are hidden, killed and destroyed, where
 * blips fall as the viewer turns, and when a marker has a screen position. The tests run no frame,
 * so an answer has to be right straight after the change that caused it.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/anim/camera.h"
#include "platform/engine/device/device.h"
#include "platform/engine/engine.h"
#include "platform/engine/math.h"
#include "platform/kits/hud/hud_marker.h"
#include "platform/kits/hud/hud_radar.h"
#include "platform/kits/soldier/soldier_health.h"
#include "platform/kits/soldier/soldier_template.h"

namespace {

using eng::Engine;
using eng::GameObject;
using kit::HudMarker;
using kit::HudRadar;

GameObject& soldierAt(Engine& e, glm::vec3 at) {
    GameObject& s = kit::buildSoldier(e);
    s.transform().setPosition(at);
    return s;
}

HudMarker& markerOf(GameObject& s) { return *s.getComponentInChildren<HudMarker>(true); }

TEST(HudRadar, ListsLiveMarkersOnly) {
    Engine e;
    GameObject& a = soldierAt(e, {0, 0, 10});
    GameObject& b = soldierAt(e, {5, 0, 0});
    GameObject& c = soldierAt(e, {-5, 0, 0});
    auto& radar = e.service<HudRadar>();
    // Vector equality checks the order too: markers are listed in the order the soldiers were
    // built.
    EXPECT_EQ(radar.markers(),
              (std::vector<HudMarker*>{&markerOf(a), &markerOf(b), &markerOf(c)}));

    b.setActive(false);                            // hidden until spawned
    c.getComponent<kit::SoldierHealth>()->kill();  // dead: off the radar
    EXPECT_EQ(radar.markers(), (std::vector<HudMarker*>{&markerOf(a)}));
    b.setActive(true);
    EXPECT_EQ(radar.markers().size(), 2u);
    e.destroy(a);
    EXPECT_EQ(radar.markers(), (std::vector<HudMarker*>{&markerOf(b)}));
}

TEST(HudRadar, BlipsFollowTheViewersHeading) {
    Engine e;
    GameObject& ahead = soldierAt(e, {0, 0, 10});
    soldierAt(e, {6, 3, 0});  // height does not count
    soldierAt(e, {0, 0, -80});  // out of range
    GameObject& viewer = e.create("Viewer");

    struct Case {
        float yaw;
        glm::vec2 ahead, right;
    };
    // At yaw 90 the viewer's forward turns from +z to +x: the soldier at x = 6 is now straight
    // ahead, (0, 6), and the one at z = 10 is on the left, (-10, 0).
    for (const Case& c : {Case{0.0f, {0, 10}, {6, 0}}, Case{90.0f, {-10, 0}, {0, 6}}}) {
        viewer.transform().setRotation(eng::math::angleAxis(c.yaw, {0, 1, 0}));
        const auto blips = e.service<HudRadar>().blips(viewer.transform(), 50.0f);
        ASSERT_EQ(blips.size(), 2u) << c.yaw;
        for (const kit::RadarBlip& blip : blips) {
            const bool isAhead = blip.marker == &markerOf(ahead);
            const glm::vec2 want = isAhead ? c.ahead : c.right;
            EXPECT_NEAR(blip.offset.x, want.x, 1e-4f) << c.yaw;
            EXPECT_NEAR(blip.offset.y, want.y, 1e-4f) << c.yaw;
            // Distance is measured on the ground plane: 6 for the soldier at (6, 3, 0), where the
            // full 3D length would be 6.7.
            EXPECT_NEAR(blip.distance, isAhead ? 10.0f : 6.0f, 1e-4f);
        }
    }
}

TEST(HudMarker, ScreenPositionOnlyInFrontOfTheCamera) {
    Engine e;
    GameObject& cam = e.create("Camera");
    auto& camera = cam.addComponent<eng::Camera>();
    GameObject& front = soldierAt(e, {0, 0, 10});
    GameObject& behind = soldierAt(e, {0, 0, -10});

    e.service<eng::Device>().setScreenSize(800, 600);

    // Straight ahead: the middle of the screen.
    const auto p = markerOf(front).screenPosition(camera);
    ASSERT_TRUE(p.has_value());
    EXPECT_NEAR(p->x, 400.0f, 1e-2f);
    EXPECT_NEAR(p->y, 300.0f, 1e-2f);
    EXPECT_FALSE(markerOf(behind).screenPosition(camera).has_value());
}

}  // namespace
