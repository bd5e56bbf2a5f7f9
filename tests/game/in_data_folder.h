#pragma once

#include <unistd.h>

#include <string>

#include "game/user_message.h"
#include "tests/tools/data_folder.h"

// Builds in the data folder with the game's messages to the user left unshown, for tests whose
// objects read files they do not look at; back where it was afterwards.
class InDataFolder {
public:
    InDataFolder() {
        char here[4096];
        if (getcwd(here, sizeof here)) previous_ = here;
        if (chdir(dataFolder().c_str()) != 0) {
            // the pictures are missing then, which these tests do not look at
        }
        setUserMessageSink([](const std::string&) {});
    }
    ~InDataFolder() {
        setUserMessageSink(nullptr);
        if (!previous_.empty() && chdir(previous_.c_str()) != 0) previous_.clear();
    }
    InDataFolder(const InDataFolder&) = delete;
    InDataFolder& operator=(const InDataFolder&) = delete;

private:
    std::string previous_;
};
