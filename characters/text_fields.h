#pragma once

#include <istream>
#include <string>
#include <string_view>
#include <vector>

// Text helpers shared by the character file readers (Metasequoia pre-read, joint files, motion
// files): line reading, splitting at a delimiter and the lenient reading of number fields.

// Cuts text at every occurrence of delimiter. Empty pieces remain: "a,,b" gives "a", "", "b";
// "a," gives "a", ""; the empty text gives one empty piece; a text without the delimiter gives
// itself. Reading resumes one character after each delimiter found (every caller passes a
// delimiter of one character).
std::vector<std::string> splitString(const std::string& text, const std::string& delimiter);

// Reads the next line into line: it ends at a line feed, which is not kept, and a carriage
// return just before it is dropped too. A last line without a line feed is still a line.
// False at the end of the input, with line emptied.
bool readTextLine(std::istream& in, std::string& line);

// Reads the whole data file at path into text. False, with text unchanged, for anything but a
// regular file of at most fk_TextFileMaxBytes (kit/data_file.h): a missing file, a folder, a
// FIFO or a device fails at once, and a longer file fails by its size before it is read.
bool readDataText(const std::string& path, std::string& text);

// Appends every line of the data file at path (as readTextLine). False, with lines unchanged,
// when readDataText refuses the file.
bool readTextFile(const std::string& path, std::vector<std::string>& lines);

// An input stream over text held elsewhere, read in place (the text must outlive the stream).
class TextInput : private std::streambuf, public std::istream {
public:
    explicit TextInput(const std::string& text);
};

// The characters first .. first + count - 1 of text; a window that runs past the end ends with
// the text, and one that starts past the end is empty.
std::string_view textWindow(std::string_view text, std::size_t first, std::size_t count = std::string_view::npos);

// A decimal number at the start of text: leading white space skipped, an optional sign, digits
// with an optional decimal point and an optional exponent; reading stops at the first character
// that cannot continue the number. No number gives 0. A value beyond the range of double reads
// as the largest double of its sign; one too small to represent reads as 0.
double readReal(std::string_view text);

// A whole number at the start of text: leading white space skipped, an optional sign, digits up
// to the first other character. No digits give 0. A value beyond the range of int reads as the
// nearest int (INT_MIN or INT_MAX).
int readInteger(std::string_view text);
