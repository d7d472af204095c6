// A text for the end-to-end tests: numbered lines of 61 characters, all ASCII
// so that every encoding shows it the same, and no two alike past the number.
#pragma once

#include <string>

std::string numbered_lines(int count);
// Line i (from 1) of that text, without its line feed.
std::string line_of(int i);
