#include "numbered_lines.h"

#include <cstdio>

std::string numbered_lines(int count)
{
    std::string text;
    for (int i = 1; i <= count; ++i) {
        char head[24];
        std::snprintf(head, sizeof head, "Line %03d ", i);
        std::string line = head;
        while (line.size() < 61) line += "abcdefghijklmnopqrstuvwxyz"[(line.size() + size_t(i)) % 26];
        text += line + "\n";
    }
    return text;
}

std::string line_of(int i) { return numbered_lines(i).substr(size_t(i - 1) * 62, 61); }
