// Whole decimal integers as the program reads them from edits and settings:
// optional blanks, an optional sign, digits, optional blanks; nothing else,
// and nothing outside int.
#pragma once

#include <string>

bool ParseDecimalInt(const std::string& text, int& value);
