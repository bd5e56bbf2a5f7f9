// Motion files of any content read into a character of four joints, then played: a read answers
// true and appends exactly one motion of one track per joint, or answers false and appends
// nothing; playback of whatever was read stays within the character.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

#include "characters/character_model.h"

namespace {

CharacterModel* figure = nullptr;
std::string motionPath;

const char* const kModel =
    "Metasequoia Document\nFormat Text Ver 1.0\n\n"
    "Material 1 {\n"
    "\t\"plain\" col(0.800 0.800 0.800 1.000) dif(0.800) amb(0.600) emi(0.000) spc(0.000) power(5.00)\n"
    "}\n"
    "Object \"a\" {\n\tvertex 3 {\n\t\t0 0 0\n\t\t1 0 0\n\t\t0 1 0\n\t}\n\tface 1 {\n\t\t3 V(0 1 2) M(0)\n\t}\n}\n"
    "Object \"b\" {\n\tvertex 3 {\n\t\t0 0 0\n\t\t1 0 0\n\t\t0 1 0\n\t}\n\tface 1 {\n\t\t3 V(0 1 2) M(0)\n\t}\n}\n"
    "Object \"c\" {\n\tvertex 3 {\n\t\t0 0 0\n\t\t1 0 0\n\t\t0 1 0\n\t}\n\tface 1 {\n\t\t3 V(0 1 2) M(0)\n\t}\n}\n"
    "Eof\n";

void writeFile(const std::string& path, const char* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data, static_cast<std::streamsize>(size));
}

}   // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const std::string stem = "fuzz_fkm_" + std::to_string(getpid());
    const std::string modelPath = stem + ".mqo";
    motionPath = stem + ".fkm";
    writeFile(modelPath, kModel, std::char_traits<char>::length(kModel));
    figure = new CharacterModel;   // lives for the whole run
    if (!figure->readMQO(modelPath) || figure->jointCount != 4) {
        std::fprintf(stderr, "fuzz_fkm: the character fixture did not read\n");
        std::abort();
    }
    std::remove(modelPath.c_str());
    std::atexit([] { std::remove(motionPath.c_str()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    writeFile(motionPath, reinterpret_cast<const char*>(data), size);
    CharacterModel& model = *figure;
    const size_t before = model.motions.size();
    const bool read = model.readFKM(motionPath);
    if (!read) {
        if (model.motions.size() != before || model.motionFrame.size() != before || model.motionLength.size() != before)
            std::abort();   // a failed read must append nothing
        return 0;
    }
    if (model.motions.size() != before + 1 || model.motions.back().size() != 4 || model.motionLength.back() < 0)
        std::abort();

    const int m = static_cast<int>(before);
    const int length = model.motionLength[m];
    for (int step = 0; step < 4; ++step) model.advanceMotion(m);
    model.applyMotionFrame(m, 0);
    model.applyMotionFrame(m, length);
    model.seekMotion(m, length);
    model.advanceMotion(m);
    model.advanceMotion(m);
    if (model.isMotionDone(m) && length > 1) std::abort();   // wrapped to frame 1

    model.motions.pop_back();
    model.motionFrame.pop_back();
    model.motionLength.pop_back();
    model.currentMotion = 0;
    return 0;
}
