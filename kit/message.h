#pragma once

// The kit's message output. Off by default; QUORVANE_KIT_MESSAGES=1 in the environment turns it
// on (lines go to standard error). At most 1023 characters after formatting.
void fk_PrintMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Switches the output on or off from code (tests).
void fk_SetMessageOutput(bool on);
bool fk_MessageOutputIsOn();
