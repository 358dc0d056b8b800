/*
 * Expands compact stat rows into the kit's gun definitions, firearms and melee weapons apart. Each
 * call builds a new list, and fields not set here keep the defaults of GunDef.
 */
#include "scenes/tables/guns.h"

#include <tuple>

namespace scenes {

std::vector<kit::GunDef> armouryGuns() {
    struct Row {
        const char* name;
        float damage, rate;
        int clip;
        float range, spread, reload;
        bool scope, automatic;
    };
    // Same order and names as the rows of armouryCatalogue, so an armoury index finds the same gun
    // in both tables.
    static constexpr Row rows[] = {
        {"M1911", 18, 4, 8, 60, 2.5f, 1.2f, false, false},
        {"AK47", 24, 9, 30, 120, 2.5f, 1.8f, false, true},
        {"SMG", 16, 13, 32, 80, 3.5f, 1.5f, false, true},
        {"CQ16", 26, 10, 30, 130, 2.0f, 1.8f, false, true},
        {"Vector", 18, 15, 25, 80, 3.0f, 1.4f, false, true},
        {"Slugger", 45, 3, 8, 60, 5.0f, 2.2f, false, false},
        {"QK", 28, 10, 30, 140, 2.0f, 1.9f, false, true},
        {"Blaster", 30, 9, 35, 140, 2.0f, 2.0f, false, true},
        {"ShotGun", 60, 1.5f, 6, 30, 6.0f, 2.5f, false, false},
        {"HMG", 32, 11, 100, 150, 3.0f, 3.5f, false, true},
        {"BullSniper", 90, 1, 5, 300, 0.3f, 2.5f, true, false},
        {"AMRifle", 120, 0.8f, 5, 350, 0.2f, 3.0f, true, false},
    };
    std::vector<kit::GunDef> guns;
    int i = 0;
    for (const Row& r : rows) {
        kit::GunDef g;
        g.name = r.name;
        // Counts down from 29 for the M1911 to 18 for the AMRifle, clear of the knife's 30 and the
        // pan's 6. A row inserted in the middle moves the index of the guns after it.
        g.index = 29 - i++;
        g.damage = r.damage;
        g.fireRate = r.rate;
        g.clip = r.clip;
        g.range = r.range;
        g.spread = r.spread;
        // Zoomed spread is a fifth of the normal one: the AK47's 2.5 becomes 0.5.
        g.zoomSpread = r.spread * 0.2f;
        g.reloadTime = r.reload;
        g.scope = r.scope;
        g.automatic = r.automatic;
        guns.push_back(g);
    }
    return guns;
}

std::vector<kit::GunDef> meleeWeapons() {
    std::vector<kit::GunDef> melee;
    // Name, index and damage are all that differ between the two. Both tuples must deduce the same
    // type, so the damage needs its f suffix.
    for (const auto& [name, index, damage] : {std::tuple{"Knife", 30, 50.0f}, std::tuple{"Pan", 6, 40.0f}}) {
        kit::GunDef g;
        g.name = name;
        g.index = index;
        g.melee = true;
        g.automatic = false;
        g.damage = damage;
        g.fireRate = 2.0f;
        g.range = 2.5f;
        g.spread = 0.0f;
        g.recoil = 0.0f;
        melee.push_back(g);
    }
    return melee;
}

}  // namespace scenes
