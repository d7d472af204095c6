// Key names to the words the keyboard returns for them.

#include "key_names.h"

#include "platform/keycodes.h"

#include <sstream>

namespace {

struct named_key {
    const char *name;
    std::uint16_t word;
};

constexpr named_key named_keys[] = {
    {"F1", key::f1},     {"F2", key::f2},       {"F3", key::f3},   {"F4", key::f4},
    {"F5", key::f5},     {"F6", key::f6},       {"F7", key::f7},   {"F8", key::f8},
    {"F9", key::f9},     {"F10", key::f10},     {"Up", key::up},   {"Down", key::down},
    {"PgUp", key::pgup}, {"PgDn", key::pgdn},   {"Home", key::home}, {"End", key::end},
    {"Ctrl-PgUp", key::ctrl_pgup}, {"Ctrl-PgDn", key::ctrl_pgdn},
    {"Esc", key::esc},   {"Enter", key::enter}, {"Space", key::space},
};

}  // namespace

bool parse_keys(const std::string &script, std::vector<std::uint16_t> *words, std::string *bad)
{
    std::istringstream in(script);
    for (std::string name; in >> name;) {
        bool known = false;
        for (const named_key &k : named_keys)
            if (name == k.name) words->push_back(k.word), known = true;
        if (!known && name.size() == 1 && name[0] > 0x20 && name[0] < 0x7F)
            words->push_back(key::of_char(static_cast<unsigned char>(name[0]))), known = true;
        if (!known) {
            *bad = name;
            return false;
        }
    }
    return true;
}
