#pragma once

// Placeholder for the main menu controller, which the menu work fills in: for now only the
// return targets a gameplay scene sets before it loads the menu.
class UIManager {
public:
    static inline bool MapSel = false;
    static inline bool LvlSel = false;
    static inline bool WeaponSel = false;

    static void reset() {
        MapSel = false;
        LvlSel = false;
        WeaponSel = false;
    }
};
