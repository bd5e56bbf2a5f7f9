// The game's two characters, the swordsman and the rock creature, loaded from the data set the
// build writes (QUORVANE_DATA_FOLDER) with their motions in the order of their motion tables, so
// that motion numbers mean what they mean in play.
#pragma once

#include <unistd.h>

#include <string>

#include "characters/character_model.h"

namespace real_characters {

constexpr int kPlayerMotions = 12;
constexpr int kEnemyMotions = 4;

// The swordsman's twelve motions, appended to those already read.
inline bool loadPlayerMotions(CharacterModel& model) {
    const char* motions[kPlayerMotions] = {"neutralpose", "walk_front", "walk_back", "walk_right",
                                           "walk_left",   "jump_rize",  "jump_spin", "jump_fall",
                                           "attack01",    "attack01",   "throw",     "damage"};
    for (const char* m : motions)
        if (!model.readFKM(std::string("vevodi/vevodi_") + m + ".fkm")) return false;
    return true;
}

inline bool loadPlayer(CharacterModel& model) {
    return model.readMQO("vevodi/vevodi.mqo") && model.readFKC("vevodi/vevodi_setup.fkc") && loadPlayerMotions(model);
}

inline bool loadEnemy(CharacterModel& model) {
    const char* motions[kEnemyMotions] = {"neutralpose", "jojo01", "jojo01_roop", "jojo01_back"};
    if (!model.readMQO("dadizid/DadIzid_third.mqo") || !model.readFKC("dadizid/dadizid.fkc")) return false;
    for (const char* m : motions)
        if (!model.readFKM(std::string("dadizid/dadizid_") + m + ".fkm")) return false;
    return true;
}

// Both characters, read in the data folder (the working folder is left there, as the game's).
struct Pair {
    CharacterModel player, enemy;
    bool loaded = false;
    Pair() { loaded = chdir(QUORVANE_DATA_FOLDER) == 0 && loadPlayer(player) && loadEnemy(enemy); }
};

}   // namespace real_characters
