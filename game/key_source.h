#pragma once

#include "kit/window/special_key.h"

// The keyboard as the game states and the play frame poll it: the scene window in the game, a
// scripted keyboard in tests. It refers to any object with the scene window's two queries
//   bool isCharKeyDown(char key, bool insideOnly) const;   letters as upper case, ' ' Space
//   bool isSpecialKeyDown(int code, bool insideOnly) const;   code an fk_SpecialKey
// which must outlive it.
class KeySource {
public:
    template <class Keys>
    explicit KeySource(const Keys& keys)
        : keys_(&keys),
          charDown_([](const void* k, char key, bool insideOnly) {
              return static_cast<const Keys*>(k)->isCharKeyDown(key, insideOnly);
          }),
          specialDown_([](const void* k, int code, bool insideOnly) {
              return static_cast<const Keys*>(k)->isSpecialKeyDown(code, insideOnly);
          }) {}

    bool isCharKeyDown(char key, bool insideOnly) const { return charDown_(keys_, key, insideOnly); }
    bool isSpecialKeyDown(int code, bool insideOnly) const { return specialDown_(keys_, code, insideOnly); }

private:
    const void* keys_;
    bool (*charDown_)(const void*, char, bool);
    bool (*specialDown_)(const void*, int, bool);
};
