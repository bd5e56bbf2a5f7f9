#include "game/user_message.h"

#include <FL/Fl_Group.H>
#include <FL/fl_ask.H>

namespace {
UserMessageSink installedSink = nullptr;
}

void setUserMessageSink(UserMessageSink sink) { installedSink = sink; }

void showUserMessage(const std::string& text) {
    if (installedSink != nullptr) {
        installedSink(text);
        return;
    }
    // The first messages come while the top-level window is still the open container: the
    // alert box must not become its child, so no container is open while it is built.
    Fl_Group* openContainer = Fl_Group::current();
    Fl_Group::current(nullptr);
    fl_alert("%s", text.c_str());
    Fl_Group::current(openContainer);
}
