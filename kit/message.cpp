#include "kit/message.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Decided once, on first use: the environment switch, unless code has set the output already.
enum class Output { Undecided, Off, On };
Output output = Output::Undecided;

bool outputIsOn() {
    if (output == Output::Undecided) {
        const char* value = std::getenv("QUORVANE_KIT_MESSAGES");
        output = (value != nullptr && std::strcmp(value, "1") == 0) ? Output::On : Output::Off;
    }
    return output == Output::On;
}

}   // namespace

void fk_PrintMessage(const char* format, ...) {
    if (format == nullptr || !outputIsOn()) return;
    char text[1024];
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (length < 0) return;
    // vsnprintf cuts the text at 1023 characters and terminates it. One text is one line.
    std::fputs(text, stderr);
    const size_t written = std::strlen(text);
    if (written == 0 || text[written - 1] != '\n') std::fputc('\n', stderr);
}

void fk_SetMessageOutput(bool on) { output = on ? Output::On : Output::Off; }

bool fk_MessageOutputIsOn() { return outputIsOn(); }
