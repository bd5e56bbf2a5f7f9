// FKM keyframe motion files, versions 0.2, 0.3 and 0.31: one motion per file, appended to the
// character as its next motion. The versions share their blocks and markers and differ only in
// how a key line is read.
#include <algorithm>
#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "characters/character_model.h"
#include "characters/motion_track.h"
#include "characters/text_fields.h"
#include "kit/message.h"

namespace {

const char* const kTag02 = "FKM_HEADER_0.2";
const char* const kTag03 = "FKM_HEADER_0.3";
const char* const kTag031 = "FKM_HEADER_0.31";

const char* const kParentBegin = "[PARENT OBJECT KEYFRAME DATA BEGIN]";
const char* const kParentEnd = "[PARENT OBJECT KEYFRAME DATA END]";
const char* const kChildBegin = "[CHILD OBJECT KEYFRAME DATA BEGIN]";
const char* const kChildEnd = "[CHILD OBJECT KEYFRAME DATA END]";

// The loader's messages, in Shift-JIS, for the kit's message output.
const char* const kCannotOpen =   // "ファイルが開けません。"
    "\x83\x74\x83\x40\x83\x43\x83\x8B\x82\xAA\x8A\x4A\x82\xAF\x82\xDC\x82\xB9\x82\xF1\x81\x42";
const char* const kEndsEarly =   // "ファイルが途中で終わっています。"
    "\x83\x74\x83\x40\x83\x43\x83\x8B\x82\xAA\x93\x72\x92\x86\x82\xC5\x8F\x49\x82\xED\x82\xC1"
    "\x82\xC4\x82\xA2\x82\xDC\x82\xB7\x81\x42";
const char* const kWrongKind =   // "違う種類のファイルを読み込もうとしました。"
    "\x88\xE1\x82\xA4\x8E\xED\x97\xDE\x82\xCC\x83\x74\x83\x40\x83\x43\x83\x8B\x82\xF0\x93\xC7"
    "\x82\xDD\x8D\x9E\x82\xE0\x82\xA4\x82\xC6\x82\xB5\x82\xDC\x82\xB5\x82\xBD\x81\x42";
const char* const kBadKeyLine =   // "データの形式が想定と異なります。"
    "\x83\x66\x81\x5B\x83\x5E\x82\xCC\x8C\x60\x8E\xAE\x82\xAA\x91\x7A\x92\xE8\x82\xC6\x88\xD9"
    "\x82\xC8\x82\xE8\x82\xDC\x82\xB7\x81\x42";

// How the key lines of one file are laid out.
enum class KeyLayout {
    Quaternion,          // 0.2: s, x, y, z, position, frames, type
    Euler,               // 0.3: head, pitch, bank, position, frames, type
    EulerScaledParent,   // 0.31: as 0.3, and the parent block adds a scale
};

enum class BodyResult { Complete, EndsEarly, BadKeyLine };

bool holds(const std::string& line, const char* text) { return line.find(text) != std::string::npos; }

// Converts one key line and appends it to the track; false when it has too few fields.
bool readKeyLine(const std::string& line, KeyLayout layout, bool parentBlock, MotionTrack& track) {
    const std::vector<std::string> f = splitString(line, ",");
    if (layout == KeyLayout::Quaternion) {
        if (f.size() < 9) return false;
        const fk_Quaternion rotation(readReal(f[0]), readReal(f[1]), readReal(f[2]), readReal(f[3]));
        const fk_Vector position(readReal(f[4]), readReal(f[5]), readReal(f[6]));
        track.insertKeyUnitScale(rotation, position, readInteger(f[7]), readInteger(f[8]), -1);
        return true;
    }
    const bool scaled = layout == KeyLayout::EulerScaledParent && parentBlock;
    if (f.size() < (scaled ? 11u : 8u)) return false;
    fk_Quaternion rotation;
    rotation.setEuler(readReal(f[0]), readReal(f[1]), readReal(f[2]));
    const fk_Vector position(readReal(f[3]), readReal(f[4]), readReal(f[5]));
    if (scaled) {
        const fk_Vector scale(readReal(f[8]), readReal(f[9]), readReal(f[10]));
        track.insertKey(rotation, position, scale, readInteger(f[6]), readInteger(f[7]), -1);
    } else {
        track.insertKeyUnitScale(rotation, position, readInteger(f[6]), readInteger(f[7]), -1);
    }
    return true;
}

// Everything after the header line, up to the line that completes the motion. tracks holds one
// empty track per joint (at least one).
BodyResult readBody(std::istream& in, KeyLayout layout, std::vector<MotionTrack>& tracks) {
    const int jointCount = static_cast<int>(tracks.size());
    std::string line;
    do {
        if (!readTextLine(in, line)) return BodyResult::EndsEarly;
    } while (!holds(line, kParentBegin));
    tracks[0].clear();

    for (;;) {
        if (!readTextLine(in, line)) return BodyResult::EndsEarly;
        if (holds(line, kParentEnd)) break;
        if (!readKeyLine(line, layout, true, tracks[0])) return BodyResult::BadKeyLine;
    }

    do {
        if (!readTextLine(in, line)) return BodyResult::EndsEarly;
    } while (!holds(line, kChildBegin));

    int joint = 0;
    for (;;) {
        if (!readTextLine(in, line)) return BodyResult::EndsEarly;
        if (holds(line, kChildEnd)) return BodyResult::Complete;
        if (holds(line, "BEGIN")) {
            if (++joint == jointCount) return BodyResult::Complete;
            tracks[joint].clear();
        } else if (holds(line, "END")) {
            continue;   // closes a joint's block; nothing checks it
        } else if (!readKeyLine(line, layout, false, tracks[joint])) {
            return BodyResult::BadKeyLine;
        }
    }
}

// The motion's length: the largest frame total of its tracks, at least 0, and at most
// INT_MAX - 1 so that the playback position may always step one frame past it.
int motionLengthOf(const std::vector<MotionTrack>& tracks) {
    int length = 0;
    for (const MotionTrack& track : tracks) length = std::max(length, track.totalFrames(-1));
    return std::min(length, INT_MAX - 1);
}

// Appends the motion with its playback position 0 and its length.
void appendMotion(CharacterModel& model, std::vector<MotionTrack>&& tracks) {
    const int length = motionLengthOf(tracks);
    model.motions.push_back(std::move(tracks));
    model.motionFrame.push_back(0);
    model.motionLength.push_back(length);
}

// Reads the body of a version 0.3 or 0.31 file, past its first line, sending a message on
// failure.
bool readEulerBody(TextInput& in, KeyLayout layout, int jointCount, std::vector<MotionTrack>& tracks) {
    tracks.assign(static_cast<size_t>(jointCount), MotionTrack());
    switch (readBody(in, layout, tracks)) {
    case BodyResult::Complete: return true;
    case BodyResult::EndsEarly: fk_PrintMessage("%s", kEndsEarly); return false;
    case BodyResult::BadKeyLine: fk_PrintMessage("%s", kBadKeyLine); return false;
    }
    return false;
}

// Reads a version 0.3 or 0.31 file from its first line on, sending a message on failure.
bool readEulerMotion(const std::string& path, KeyLayout layout, const char* tag, int jointCount,
                     std::vector<MotionTrack>& tracks) {
    std::string text;
    if (!readDataText(path, text)) {
        fk_PrintMessage("%s", kCannotOpen);
        return false;
    }
    TextInput in(text);
    std::string header;
    if (!readTextLine(in, header)) {
        fk_PrintMessage("%s", kEndsEarly);
        return false;
    }
    if (!holds(header, tag)) {
        fk_PrintMessage("%s", kWrongKind);
        return false;
    }
    return readEulerBody(in, layout, jointCount, tracks);
}

}   // namespace

// A character without joints (its model file failed) has no track for the parent block: the
// read answers false and appends nothing, like every other failure.
bool CharacterModel::readFKM(const std::string& path) {
    if (jointCount <= 0) return false;
    std::string text;
    if (!readDataText(path, text)) return false;
    TextInput in(text);
    std::string header;
    if (!readTextLine(in, header)) return false;
    std::vector<MotionTrack> tracks;
    if (holds(header, kTag03)) {
        // "FKM_HEADER_0.31" contains "FKM_HEADER_0.3", so the longer tag decides. The body is
        // read as the version's own reader reads it, messages included.
        const KeyLayout layout = holds(header, kTag031) ? KeyLayout::EulerScaledParent : KeyLayout::Euler;
        if (!readEulerBody(in, layout, jointCount, tracks)) return false;
    } else {
        if (!holds(header, kTag02)) return false;
        tracks.assign(static_cast<size_t>(jointCount), MotionTrack());
        if (readBody(in, KeyLayout::Quaternion, tracks) != BodyResult::Complete) return false;
    }
    appendMotion(*this, std::move(tracks));
    return true;
}

bool CharacterModel::readFKM03(const std::string& path) {
    if (jointCount <= 0) return false;
    std::vector<MotionTrack> tracks;
    if (!readEulerMotion(path, KeyLayout::Euler, kTag03, jointCount, tracks)) return false;
    appendMotion(*this, std::move(tracks));
    return true;
}

bool CharacterModel::readFKM031(const std::string& path) {
    if (jointCount <= 0) return false;
    std::vector<MotionTrack> tracks;
    if (!readEulerMotion(path, KeyLayout::EulerScaledParent, kTag031, jointCount, tracks)) return false;
    appendMotion(*this, std::move(tracks));
    return true;
}
