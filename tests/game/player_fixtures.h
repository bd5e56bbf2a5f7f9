#pragma once

#include <cmath>

#include "game/field.h"
#include "game/motion_selection.h"
#include "game/play_frame.h"
#include "game/player.h"
#include "game/rock_king.h"
#include "game/wall_volley.h"
#include "kit/scene/material.h"
#include "tests/game/in_data_folder.h"

// The palette is set up before the player copies its materials, as at start-up.
struct PaletteReady {
    PaletteReady() { fk_SetupMaterialPalette(); }
};

struct PlayerUnderTest : PaletteReady {
    Player player;
};

// Held keys and presses of one frame.
struct FrameKeys {
    HeldArrows arrows;
    bool jump = false;   // C pressed
};

// The player among what its step meets in the play frame, each built as start-up builds it: the
// floor, the enemy resting at its start place and the bars waiting under it. Every floor cube is
// taken, so nothing carries the player; the resting enemy stands out of the way of a player that
// stays near its own start.
struct PlayerInArena : PaletteReady {
    PlayerInArena() {
        for (int& cube : field.present) cube = 0;
    }

    // The player's runs of one play frame, in the frame's order, walking in the given camera view:
    // the step gathered, tested against the floor, the enemy's body and the bars, and applied.
    void frame(const fk_Vector& view, const FrameKeys& keys = {}) {
        startPlayerStep(player, view);
        walkPlayer(player, keys.arrows, PlayerMotion::Stand);
        if (keys.jump && jumpKeyTested(player)) jumpOrEndHover(player);
        gatherPlayerStep(player);
        meetStepContacts(player, field, enemy, volley);
        applyPlayerStep(player, enemy.getPosition());
    }

    InDataFolder folder;
    Field field;
    RockKing enemy;
    WallVolley volley{enemy.getPosition()};
    Player player;
};

// Heading of a horizontal direction in degrees, positive from -z toward +x.
inline double headingDegrees(const fk_Vector& d) { return std::atan2(d.x, -d.z) * 180.0 / M_PI; }
