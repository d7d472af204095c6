// Tamrix, less and vim -R as a user would drive them. less moves by screen rows
// like Tamrix; vim scrolls by whole lines (Ctrl-E, Ctrl-Y), so its screens after
// End and the page keys are not foreseen here: a typed :echo marks when it is done.

#include "pagers.h"

#include <vterm_keycodes.h>

namespace {

key_press key(VTermKey k) { return {int(k), 0, false}; }
key_press ch(char32_t c) { return {0, c, false}; }
key_press ctrl(char32_t c) { return {0, c, true}; }

std::string vim_echo(const std::string &tag) { return ":echo '" + tag + "'\r"; }

const pager tamrix_pager{pager_id::tamrix, "Tamrix", 2, 23, false, nullptr,
                         {key(VTERM_KEY_DOWN)}, {key(VTERM_KEY_UP)},
                         {key(VTERM_KEY_PAGEDOWN)}, {key(VTERM_KEY_PAGEUP)},
                         {key(VTERM_KEY_HOME)}, {key(VTERM_KEY_END)}};

const pager less_pager{pager_id::less, "less", 1, 24, false, nullptr,
                       {key(VTERM_KEY_DOWN)}, {key(VTERM_KEY_UP)},
                       {key(VTERM_KEY_PAGEDOWN)}, {key(VTERM_KEY_PAGEUP)},
                       {ch('g')}, {ch('G')}};

const pager vim_pager{pager_id::vim, "vim -R", 1, 24, true, vim_echo,
                      {ctrl('e')}, {ctrl('y')},
                      {key(VTERM_KEY_PAGEDOWN)}, {key(VTERM_KEY_PAGEUP)},
                      {ch('g'), ch('g'), ch('0')}, {ch('G'), ch('$')}};

}  // namespace

const pager &pager_of(pager_id id)
{
    switch (id) {
    case pager_id::tamrix: return tamrix_pager;
    case pager_id::less: return less_pager;
    case pager_id::vim: return vim_pager;
    }
    return tamrix_pager;
}

const std::vector<pager_id> &all_pagers()
{
    static const std::vector<pager_id> ids{pager_id::tamrix, pager_id::less, pager_id::vim};
    return ids;
}

std::vector<std::string> pager_argv(const pager &p, const std::string &tamrix, const std::string &file)
{
    switch (p.id) {
    case pager_id::tamrix: return {tamrix, file};
    case pager_id::less: return {"less", file};
    case pager_id::vim: return {"vim", "-R", file};
    }
    return {};
}

std::vector<std::string> pager_env(const std::string &home)
{
    return {"HOME=" + home, "LC_ALL=C.UTF-8", "LESS", "LESSOPEN", "LESSCLOSE", "LESSHISTFILE=-",
            "VIMINIT", "EXINIT", "MYVIMRC"};
}
