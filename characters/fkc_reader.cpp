#include "characters/character_model.h"
#include "characters/text_fields.h"

namespace {

bool contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// Reads lines until one holds the tag; false at the end of the file.
bool skipTo(std::istream& in, const char* tag) {
    std::string line;
    while (readTextLine(in, line))
        if (contains(line, tag)) return true;
    return false;
}

}   // namespace

bool CharacterModel::readFKC(const std::string& path) {
    std::string text;
    if (!readDataText(path, text)) return false;
    TextInput in(text);
    return readFKC(in);
}

bool CharacterModel::readFKC(std::istream& in) {
    std::string line;
    if (!readTextLine(in, line) || !contains(line, "FKC_HEADER_0.2")) return false;
    if (!skipTo(in, "[ENUM PARENT TABLE BEGIN]")) return false;

    // The table is kept as written; linkJoints skips the entries that cannot be links.
    parentTable.clear();
    for (;;) {
        if (!readTextLine(in, line)) return false;
        if (contains(line, "[ENUM PARENT TABLE END]")) break;
        const std::vector<std::string> fields = splitString(line, ",");
        if (fields.size() < 2) return false;
        parentTable[readInteger(fields[0])] = readInteger(fields[1]);
    }

    if (!skipTo(in, "[ENUM JOINT POSITION BEGIN]")) return false;
    for (int i = 0; i < jointCount; ++i) {
        if (!readTextLine(in, line)) return false;
        if (contains(line, "[ENUM JOINT POSITION END]")) break;
        const std::vector<std::string> fields = splitString(line, ",");
        if (fields.size() < 3) return false;
        if (i < static_cast<int>(jointModels.size()) && jointModels[i])
            jointModels[i]->glPlaceAt(readReal(fields[0]), readReal(fields[1]), readReal(fields[2]));
    }

    linkJoints();
    return true;
}

void CharacterModel::linkJoints() {
    const int joints = jointCount;
    if (linked || joints <= 0 || static_cast<int>(jointModels.size()) < joints ||
        static_cast<int>(meshModels.size()) < joints)
        return;

    // Ascending order of the child. An entry is skipped when it names the base joint as a child,
    // a joint the character does not have, or a parent that already hangs (through the links made
    // so far) under the child: that link would close a cycle.
    for (const auto& [child, parent] : parentTable) {
        if (child <= 0 || child >= joints || parent < 0 || parent >= joints) continue;
        fk_Model* const childJoint = jointModels[child];
        bool cycle = false;
        int steps = 0;
        for (const fk_Model* above = jointModels[parent]; above && steps <= joints; above = above->getParent(), ++steps)
            if (above == childJoint) {
                cycle = true;
                break;
            }
        if (!cycle) childJoint->setParent(jointModels[parent], true);
    }
    for (int i = 0; i < joints; ++i) meshModels[i]->setParent(jointModels[i], true);
    jointModels[0]->setParent(&root, false);
    linked = true;
}
