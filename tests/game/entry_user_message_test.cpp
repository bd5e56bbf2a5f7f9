#include "game/user_message.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Window.H>
#include <gtest/gtest.h>

namespace {

std::vector<std::string> recorded;
void record(const std::string& text) { recorded.push_back(text); }

// Texts that would go wrong as a format: they must reach the user as they stand.
const char* const awkwardTexts[] = {"[vevodi.mqo] Read Error.", "error read[100%d %s %x.png]", "%%", ""};

TEST(UserMessage, AnInstalledSinkReceivesEveryTextAsItStands) {
    recorded.clear();
    setUserMessageSink(record);
    for (const char* text : awkwardTexts) showUserMessage(text);
    setUserMessageSink(nullptr);
    ASSERT_EQ(recorded.size(), std::size(awkwardTexts));
    for (size_t i = 0; i < recorded.size(); ++i) EXPECT_EQ(recorded[i], awkwardTexts[i]);
}

// What the alert box showed, read while it is open; then it is closed with its button.
struct AlertSeen {
    bool opened = false;
    std::vector<std::string> labels;
};
AlertSeen alertSeen;
Fl_Window* gameWindow = nullptr;

void collectLabels(Fl_Widget* widget) {
    if (widget->label() != nullptr) alertSeen.labels.push_back(widget->label());
    if (Fl_Group* group = widget->as_group())
        for (int i = 0; i < group->children(); ++i) collectLabels(group->child(i));
}

void closeAlert(void*) {
    for (Fl_Window* w = Fl::first_window(); w != nullptr; w = Fl::next_window(w)) {
        if (w == gameWindow) continue;
        alertSeen.opened = true;
        collectLabels(w);
        for (int i = 0; i < w->children(); ++i)
            if (Fl_Button* button = dynamic_cast<Fl_Button*>(w->child(i))) button->do_callback();
        w->hide();
        return;
    }
    Fl::repeat_timeout(0.05, closeAlert);
}

// The first messages come while the game's top-level window is still the open container: the
// box shows the text unformatted and leaves no widget behind in that window, which stays the
// open container afterwards.
TEST(UserMessage, TheAlertBoxShowsTheTextAndLeavesTheOpenContainerAlone) {
    setUserMessageSink(nullptr);
    Fl_Window window(800, 450, "message test");   // open container until end()
    gameWindow = &window;
    ASSERT_EQ(Fl_Group::current(), &window);
    for (const char* text : {"error read[100%d %s.png]", "[DadIzid.mqo] Read Error."}) {
        SCOPED_TRACE(text);
        alertSeen = AlertSeen{};
        Fl::add_timeout(0.2, closeAlert);
        showUserMessage(text);
        EXPECT_TRUE(alertSeen.opened);
        EXPECT_NE(std::find(alertSeen.labels.begin(), alertSeen.labels.end(), std::string(text)),
                  alertSeen.labels.end());
        EXPECT_EQ(window.children(), 0);
        EXPECT_EQ(Fl_Group::current(), &window);
    }
    window.end();
    gameWindow = nullptr;
}

}   // namespace
