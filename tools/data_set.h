#pragma once

#include <string>

// Writes the whole data set under root (which is created if missing). On failure names the
// first part that could not be written in failed and answers false.
bool writeDataSet(const std::string& root, std::string& failed);

// The parts one by one, each into its folder under root.
bool writeCharacters(const std::string& root);
bool writeFieldPictures(const std::string& root);
bool writeBackgrounds(const std::string& root);
bool writeHudPictures(const std::string& root);
bool writeMusic(const std::string& root);
bool writeEffects(const std::string& root);
