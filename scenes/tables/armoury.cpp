/*
 * Keeps the armoury's price and stat rows in one compile-time constant and lends it out by
 * reference, so callers share a single array and nothing is copied.
 */
#include "scenes/tables/armoury.h"

#include "state/PrefKeys.h"

namespace scenes {

namespace {
using C = WeaponCategory;
// Row order is the gun's index, so row i must keep keys::Guns[i]; row 1, the AK47, is what
// SelectedGun 1 in the first-run values points at. After the owned flag come cash, crystals and
// videos: the BullSniper takes 20000 cash, 40 crystals or 7 videos.
constexpr std::array<ArmouryEntry, 12> kCatalogue = {{
    {keys::Guns[0], "M1911", C::PISTOL, true, 0, 0, 0, {0.15f, 0.25f, 0.15f, 0.6f}},
    {keys::Guns[1], "AK47", C::ASSAULTRIFLE, true, 0, 0, 0, {0.2f, 0.6f, 0.35f, 0.6f}},
    {keys::Guns[2], "SMG", C::SMG, false, 1500, 0, 2, {0.15f, 0.85f, 0.25f, 0.4f}},
    {keys::Guns[3], "CQ16", C::ASSAULTRIFLE, false, 3000, 0, 3, {0.2f, 0.65f, 0.35f, 0.65f}},
    {keys::Guns[4], "Vector", C::SMG, false, 4500, 0, 3, {0.15f, 1.0f, 0.25f, 0.5f}},
    {keys::Guns[5], "Slugger", C::SHOTGUN, false, 6000, 0, 4, {0.4f, 0.2f, 0.15f, 0.15f}},
    {keys::Guns[6], "QK", C::ASSAULTRIFLE, false, 8000, 0, 4, {0.25f, 0.65f, 0.4f, 0.65f}},
    {keys::Guns[7], "Blaster", C::ASSAULTRIFLE, false, 10000, 0, 5, {0.25f, 0.6f, 0.4f, 0.65f}},
    {keys::Guns[8], "ShotGun", C::SHOTGUN, false, 12000, 0, 5, {0.5f, 0.1f, 0.1f, 0.05f}},
    {keys::Guns[9], "HMG", C::MACHINEGUN, false, 15000, 0, 6, {0.25f, 0.75f, 0.45f, 0.5f}},
    {keys::Guns[10], "BullSniper", C::SNIPER, false, 20000, 40, 7, {0.75f, 0.05f, 0.85f, 0.95f}},
    {keys::Guns[11], "AMRifle", C::SNIPER, false, 25000, 60, 8, {1.0f, 0.05f, 1.0f, 0.95f}},
}};
}  // namespace

const std::array<ArmouryEntry, 12>& armouryCatalogue() { return kCatalogue; }

}  // namespace scenes
