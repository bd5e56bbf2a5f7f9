/*
 * Opens every sound player from the music folder when constructed and reports each file that fails
 * by its bare name. Effects play by being rewound to their start first.
 */
#include "game/sound_set.h"

#include <initializer_list>
#include <string>

#include "game/read_error.h"

namespace {

const std::string kMusicFolder = "music/";

void openStream(fk_AudioStream& stream, const char* name) {
    if (!stream.open(kMusicFolder + name)) reportMediaReadError(name);
    // Looping is set whether or not the open succeeded.
    stream.setLooping(true);   // also on a stream that did not open
}

void openEffect(fk_AudioWavBuffer& effect, const char* name) {
    if (!effect.open(kMusicFolder + name)) reportMediaReadError(name);
}

bool restart(fk_AudioWavBuffer& effect) {
    // Rewinding before play makes each request start the effect from its beginning, even if it is
    // still sounding.
    effect.seek(0.0);
    return effect.play();
}

}   // namespace

SoundSet::SoundSet() {
    openStream(flierMusic, "INNOCENT_FLIER.ogg");
    openStream(wallMusic, "GET_OVER_THE_WALL!!.ogg");
    openStream(rivalMusic, "rival.ogg");
    openEffect(jumpEffect, "jump.wav");
    openEffect(damageEffect, "damage.wav");
    openEffect(getEffect, "get.wav");
    openEffect(fallEffect, "fall.wav");
    openEffect(slashEffect, "zr4_slash000.wav");
    openEffect(gunEffect, "zr4_gun000.wav");
}

bool SoundSet::playJump() { return restart(jumpEffect); }
bool SoundSet::playDamage() { return restart(damageEffect); }
bool SoundSet::playGet() { return restart(getEffect); }
bool SoundSet::playSlash() { return restart(slashEffect); }
bool SoundSet::playGun() { return restart(gunEffect); }

void SoundSet::stopSounds() {
    wallMusic.stop();
    wallMusic.seek(0.0);
    for (fk_AudioWavBuffer* effect : {&jumpEffect, &damageEffect, &getEffect, &fallEffect}) {
        effect->stop();
        effect->seek(0.0);
    }
}
