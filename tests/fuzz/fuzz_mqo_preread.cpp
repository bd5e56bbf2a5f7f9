// The Metasequoia pre-read on arbitrary text: it must never read outside its lines, tokens or
// lists, and what it answers must hold together.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "characters/character_model.h"
#include "characters/mqo_loader.h"
#include "characters/text_fields.h"
#include "tests/fuzz/fuzz_tags.h"

namespace {

// Through withTags, input bytes 1 to 5 become these five strings in this order, so short inputs
// can still reach each kind of line the scan looks for.
const char* const modelFileTags[5] = {"Material", "col(", "tex(\"", "Object \"", "M("};

// Splits the text into lines with readTextLine, scans them into a fresh model, and traps when the
// resulting lists disagree; these checks run even when the scan answers false.
void preRead(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> lines;
    std::string line;
    while (readTextLine(in, line)) lines.push_back(line);

    CharacterModel model;
    const bool read = scanMQOLines(lines, model);

    if (model.materials.size() != model.materialTexture.size()) __builtin_trap();
    // Index -1 is allowed here as well as any position in textureNames; the next loop applies the
    // same rule to materials.
    for (int texture : model.materialTexture)
        if (texture < -1 || texture >= static_cast<int>(model.textureNames.size())) __builtin_trap();
    for (int material : model.objectMaterial)
        if (material < -1 || material >= static_cast<int>(model.materials.size())) __builtin_trap();
    // Checked on every outcome; only a true answer must also give objectNames exactly one entry
    // more than objectMaterial.
    if (model.objectNames.empty() || model.objectNames[0] != "<base>") __builtin_trap();
    if (read && model.objectMaterial.size() + 1 != model.objectNames.size()) __builtin_trap();
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    preRead(std::string(reinterpret_cast<const char*>(data), size));
    preRead(withTags(data, size, modelFileTags));
    return 0;
}
