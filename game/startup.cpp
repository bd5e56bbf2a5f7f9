/*
 * Times the start-up with a log of labelled millisecond intervals and reads both characters
 * through one shared loader. The loader reads the model, the joint file and then each listed
 * motion in order, so a motion's place in its list is its number. A failed read shows its message
 * and loading goes on.
 */
#include "game/startup.h"

#include <string>

#include "characters/character_model.h"
#include "game/read_error.h"
#include "game/user_message.h"
#include "platform/timer.h"

StartupLog::StartupLog(std::ostream& out) : out_(out), start_(timeGetTime()) {}

void StartupLog::line(const char* label) {
    out_ << label;
    const uint32_t now = timeGetTime();
    // The unsigned subtraction wraps, so a start of 4294967290 and a now of 10 give 16.
    out_ << static_cast<uint32_t>(now - start_) << '\n';
    out_.flush();
    // The clock is read again after the flush, so the time spent writing falls outside the next
    // interval.
    start_ = timeGetTime();
}

void StartupLog::close() {
    out_ << "/////////////////////\n";
    out_.flush();
}

namespace {

// The motion files in reading order; the attack is read twice, as motions 8 and 9.
const char* const kPlayerMotionFiles[] = {
    "vevodi/vevodi_neutralpose.fkm", "vevodi/vevodi_walk_front.fkm", "vevodi/vevodi_walk_back.fkm",
    "vevodi/vevodi_walk_right.fkm",  "vevodi/vevodi_walk_left.fkm",  "vevodi/vevodi_jump_rize.fkm",
    "vevodi/vevodi_jump_spin.fkm",   "vevodi/vevodi_jump_fall.fkm",  "vevodi/vevodi_attack01.fkm",
    "vevodi/vevodi_attack01.fkm",    "vevodi/vevodi_throw.fkm",      "vevodi/vevodi_damage.fkm",
};

const char* const kEnemyMotionFiles[] = {
    "dadizid/dadizid_neutralpose.fkm",
    "dadizid/dadizid_jojo01.fkm",
    "dadizid/dadizid_jojo01_roop.fkm",
    "dadizid/dadizid_jojo01_back.fkm",
};

// MotionCount is deduced from the array, so the loop covers exactly the listed files.
template <size_t MotionCount>
void loadCharacter(CharacterModel& character, const char* model, const std::string& modelMessage, const char* joints,
                   const char* const (&motions)[MotionCount]) {
    // The model's message comes in ready-made, unlike the joint and motion messages, which are
    // built from the paths read.
    if (!character.readMQO(model)) showUserMessage(modelMessage);
    if (!character.readFKC(joints)) reportCharacterReadError(joints);
    for (const char* motion : motions)
        if (!character.readFKM(motion)) reportCharacterReadError(motion);
}

}   // namespace

void loadPlayerCharacter(CharacterModel& character) {
    loadCharacter(character, "vevodi/vevodi.mqo", characterReadError("vevodi/vevodi.mqo"), "vevodi/vevodi_setup.fkc",
                  kPlayerMotionFiles);
}

void loadEnemyCharacter(CharacterModel& character) {
    // The enemy's model is told by its short name.
    loadCharacter(character, "dadizid/DadIzid_third.mqo", characterReadError("DadIzid.mqo"), "dadizid/dadizid.fkc",
                  kEnemyMotionFiles);
}
