#pragma once

#include <string>

// The game's one way of telling the user something: a modal alert box with the text shown as
// it stands (never used as a format). Tests install a recorder instead, so no test waits on a
// modal box.
void showUserMessage(const std::string& text);

using UserMessageSink = void (*)(const std::string& text);
// nullptr restores the alert box.
void setUserMessageSink(UserMessageSink sink);
