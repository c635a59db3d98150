// Whole decimal integers as the program reads them from edits and settings:
// optional blanks, an optional sign, digits, optional blanks; nothing else.
#pragma once

#include <string>

// Any such number, held at the long long range when it lies beyond it.
bool ParseWholeNumber(const std::string& text, long long& value);
// Only numbers inside int.
bool ParseDecimalInt(const std::string& text, int& value);
// The number a box's text starts with, as the edits' change handlers read
// it: the first nine characters read as the C library's atoi does (blanks,
// a sign, digits up to the first other character; 0 for none), which nine
// characters cannot overflow.
int TypedNumber(const std::string& text);
