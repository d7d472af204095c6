// Key names to the words the keyboard returns for them.

#include "key_names.h"

#include "platform/keycodes.h"

#include <sstream>

namespace {

struct named_key {
    const char *name;
    std::uint16_t word;
};

// Alt-PgUp and Alt-PgDn reach the viewer as Ctrl-PgUp and Ctrl-PgDn.
constexpr named_key named_keys[] = {
    {"F1", key::f1},     {"F2", key::f2},       {"F3", key::f3},   {"F4", key::f4},
    {"F5", key::f5},     {"F6", key::f6},       {"F7", key::f7},   {"F8", key::f8},
    {"F9", key::f9},     {"F10", key::f10},     {"Up", key::up},   {"Down", key::down},
    {"Left", key::left}, {"Right", key::right}, {"PgUp", key::pgup}, {"PgDn", key::pgdn},
    {"Home", key::home}, {"End", key::end},     {"Ins", key::ins}, {"Del", key::del},
    {"Ctrl-PgUp", key::ctrl_pgup}, {"Ctrl-PgDn", key::ctrl_pgdn},
    {"Alt-PgUp", key::ctrl_pgup},  {"Alt-PgDn", key::ctrl_pgdn},
    {"Esc", key::esc},   {"Enter", key::enter}, {"Space", key::space}, {"Tab", key::tab},
    {"Backspace", key::backspace},
};

// Esc then 1..9 and 0.
constexpr std::uint16_t digit_keys[10] = {
    key::f10, key::f1, key::f2, key::f3, key::f4, key::f5, key::f6, key::f7, key::f8, key::f9,
};

bool word_of(const std::string &name, std::uint16_t *word)
{
    for (const named_key &k : named_keys)
        if (name == k.name) return *word = k.word, true;
    if (name.size() == 1 && name[0] > 0x20 && name[0] < 0x7F)
        return *word = key::of_char(static_cast<unsigned char>(name[0])), true;
    return false;
}

bool is_digit_key(std::uint16_t word) { return (word & 0xFF) >= '0' && (word & 0xFF) <= '9'; }

}  // namespace

const char key_names_help[] =
    "Keys, separated by blanks: F1 to F10, Up, Down, Left, Right, PgUp, PgDn, Home,\n"
    "End, Ins, Del, Ctrl-PgUp, Ctrl-PgDn, Alt-PgUp, Alt-PgDn, Esc, Enter, Space,\n"
    "Tab, Backspace, or one printable character (a digit, a letter, ...).\n"
    "Esc followed by a digit is a function key, as in the viewer: Esc 1 is F1,\n"
    "Esc 0 is F10.\n";

bool parse_keys(const std::string &script, std::vector<std::uint16_t> *words, std::string *bad)
{
    std::istringstream in(script);
    for (std::string name; in >> name;) {
        std::uint16_t word = 0;
        if (!word_of(name, &word)) {
            *bad = name;
            return false;
        }
        if (is_digit_key(word) && !words->empty() && words->back() == key::esc)
            words->back() = digit_keys[(word & 0xFF) - '0'];
        else
            words->push_back(word);
    }
    return true;
}
