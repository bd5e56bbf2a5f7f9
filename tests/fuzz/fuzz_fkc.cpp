// The joint file reader on arbitrary bytes, into a character of four joints: it must never touch
// a model outside the character's lists, and the joints it links must form a tree under root.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "characters/character_model.h"
#include "tests/fuzz/fuzz_tags.h"

namespace {

const char* const jointFileTags[5] = {"FKC_HEADER_0.2", "[ENUM PARENT TABLE BEGIN]", "[ENUM PARENT TABLE END]",
                                      "[ENUM JOINT POSITION BEGIN]", "[ENUM JOINT POSITION END]"};

void readJoints(const std::string& text) {
    // Joints and meshes as the model reader leaves them, without reading a model file.
    CharacterModel model;
    model.jointCount = 4;
    for (int k = 0; k < model.jointCount; ++k) {
        model.jointModels.push_back(new fk_Model);
        model.meshModels.push_back(new fk_Model);
        if (k > 0) model.parentTable[k] = 0;
    }

    std::istringstream in(text);
    const bool read = model.readFKC(in);
    if (read != model.linked) __builtin_trap();
    if (model.root.getParent() != nullptr) __builtin_trap();
    for (int k = 0; k < model.jointCount; ++k) {
        // Every joint reaches root or an unlinked joint within jointCount steps.
        const fk_Model* above = model.jointModels[k];
        int steps = 0;
        while (above->getParent() && above != &model.root && steps <= model.jointCount) {
            above = above->getParent();
            ++steps;
        }
        if (steps > model.jointCount) __builtin_trap();
        if (read && model.meshModels[k]->getParent() != model.jointModels[k]) __builtin_trap();
        if (read && k == 0 && model.jointModels[0]->getParent() != &model.root) __builtin_trap();
    }
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    readJoints(std::string(reinterpret_cast<const char*>(data), size));
    readJoints(withTags(data, size, jointFileTags));
    return 0;
}
