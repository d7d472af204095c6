// Cutting file names to a field with a visible mark where the cut is.

#include "viewer/short_name.h"

#include <cstring>

const char *name_part(const char *entry)
{
    const char *slash = std::strrchr(entry, '/');
    return slash ? slash + 1 : entry;
}

std::string short_name(const std::string &name, int width)
{
    const size_t room = size_t(width);
    if (name.size() <= room) return name;
    size_t dot = name.rfind('.');
    size_t ext = dot == std::string::npos || dot == 0 ? 0 : name.size() - dot;
    if (ext > room / 2) ext = 0;  // a long "extension" is part of the name
    return name.substr(0, room - 1 - ext) + '~' + name.substr(name.size() - ext);
}
