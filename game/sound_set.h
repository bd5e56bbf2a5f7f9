#pragma once

#include "kit/audio/audio.h"

// The game's sound players, all read from the folder music at start-up: three music streams
// (opened and set to loop, never played) and six effects. Each effect plays from its start
// whenever the play frame asks; different effects sound together, one effect never twice at
// once. A file that cannot be opened gives one message and leaves its player silent.
class SoundSet {
public:
    // Opens the nine files in member order, one message per file that fails.
    SoundSet();

    // Each rewinds its effect and starts it; true while it sounds (the game ignores it).
    bool playJump();
    bool playDamage();
    bool playGet();
    bool playSlash();
    bool playGun();

    // Stops and rewinds the wall music and the jump, damage, get and fall effects; the slash
    // and gun effects play on.
    void stopSounds();

    // In construction order; destroyed in reverse.
    fk_AudioStream flierMusic;
    fk_AudioStream wallMusic;
    fk_AudioStream rivalMusic;
    fk_AudioWavBuffer jumpEffect;
    fk_AudioWavBuffer damageEffect;
    fk_AudioWavBuffer getEffect;
    fk_AudioWavBuffer fallEffect;   // opened, never played
    fk_AudioWavBuffer slashEffect;
    fk_AudioWavBuffer gunEffect;
};
