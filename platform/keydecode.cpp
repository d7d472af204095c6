// The key decoder: single bytes, the escape sequences of xterm, VT220, rxvt, the
// Linux console, screen and tmux (CSI and SS3 forms, with modifier parameters),
// and whatever the terminal description adds. Unknown sequences are dropped whole.

#include "platform/keydecode.h"

#include "platform/keycodes.h"

#include <cstring>

namespace {

constexpr unsigned char esc_byte = 0x1B;
constexpr std::uint16_t f11 = 0x8500, f12 = 0x8600, shift_tab = 0x0F00;

struct number_key { int number; std::uint16_t word; };
struct final_key { char final; std::uint16_t word; };

// CSI n ~ (VT220 and rxvt; 1/4 are Find/Select, 7/8 rxvt's Home/End).
constexpr number_key tilde_keys[] = {
    {1, key::home}, {2, key::ins}, {3, key::del}, {4, key::end}, {5, key::pgup},
    {6, key::pgdn}, {7, key::home}, {8, key::end}, {11, key::f1}, {12, key::f2},
    {13, key::f3}, {14, key::f4}, {15, key::f5}, {17, key::f6}, {18, key::f7},
    {19, key::f8}, {20, key::f9}, {21, key::f10}, {23, f11}, {24, f12},
};

// CSI [params] letter; lower-case arrows are rxvt's shifted ones.
constexpr final_key csi_keys[] = {
    {'A', key::up}, {'B', key::down}, {'C', key::right}, {'D', key::left},
    {'H', key::home}, {'F', key::end}, {'P', key::f1}, {'Q', key::f2}, {'R', key::f3},
    {'S', key::f4}, {'Z', shift_tab}, {'a', key::up}, {'b', key::down},
    {'c', key::right}, {'d', key::left},
};

// SS3 letter: cursor keys and F1-F4 in application mode, rxvt's Ctrl-arrows, and
// the numeric keypad in application mode.
const final_key ss3_keys[] = {
    {'A', key::up}, {'B', key::down}, {'C', key::right}, {'D', key::left},
    {'H', key::home}, {'F', key::end}, {'P', key::f1}, {'Q', key::f2}, {'R', key::f3},
    {'S', key::f4}, {'a', key::up}, {'b', key::down}, {'c', key::right}, {'d', key::left},
    {'M', key::enter}, {'j', key::of_char('*')}, {'k', key::of_char('+')},
    {'l', key::of_char(',')}, {'m', key::of_char('-')}, {'n', key::of_char('.')},
    {'o', key::of_char('/')}, {'X', key::of_char('=')}, {'p', key::of_char('0')},
    {'q', key::of_char('1')}, {'r', key::of_char('2')}, {'s', key::of_char('3')},
    {'t', key::of_char('4')}, {'u', key::of_char('5')}, {'v', key::of_char('6')},
    {'w', key::of_char('7')}, {'x', key::of_char('8')}, {'y', key::of_char('9')},
};

// The Linux console's CSI [ A .. CSI [ E.
constexpr final_key linux_keys[] = {
    {'A', key::f1}, {'B', key::f2}, {'C', key::f3}, {'D', key::f4}, {'E', key::f5},
};

// Esc followed by 1..9 and 0.
constexpr std::uint16_t digit_keys[10] = {
    key::f10, key::f1, key::f2, key::f3, key::f4, key::f5, key::f6, key::f7, key::f8, key::f9,
};

struct learned_key {
    unsigned char bytes[keydecode_max_seq];
    int len;
    std::uint16_t word;
};
constexpr int max_learned = 32;

learned_key learned[max_learned];  // sequences from the terminal description
int num_learned = 0;

unsigned char seq[keydecode_max_seq];  // the escape sequence being read, from its Esc
int seq_len = 0;
bool meta = false;         // an Esc came before this sequence: Alt was held
bool skipping = false;     // a dropped sequence's tail is being skipped up to its last byte
long last_byte_ms = 0;     // when the last byte of the pending sequence came, or the skip began
long lone_esc_ms = -1;     // when the last lone Esc came, until another byte does

constexpr int queue_size = 8;
std::uint16_t queue[queue_size];  // decoded words, oldest at queue_head
int queue_head = 0, queue_len = 0;

void push(std::uint16_t word)
{
    if (word == 0 || queue_len == queue_size) return;
    queue[(queue_head + queue_len++) % queue_size] = word;
}

template <typename T, int N>
std::uint16_t find_final(const T (&table)[N], unsigned char final)
{
    for (const T &k : table)
        if (static_cast<unsigned char>(k.final) == final) return k.word;
    return 0;
}

std::uint16_t find_number(int number)
{
    for (const number_key &k : tilde_keys)
        if (k.number == number) return k.word;
    return 0;
}

// A key with Alt or Ctrl held: only the page keys change (into Ctrl-PgUp and
// Ctrl-PgDn, the keys that step through the files); the others stay as they are.
std::uint16_t with_modifier(std::uint16_t word, bool alt_or_ctrl)
{
    if (!alt_or_ctrl) return word;
    if (word == key::pgup) return key::ctrl_pgup;
    if (word == key::pgdn) return key::ctrl_pgdn;
    return word;
}

// A byte outside any sequence.
std::uint16_t plain_word(unsigned char c)
{
    switch (c) {
    case '\r':
    case '\n': return key::enter;
    case 0x7F:
    case 0x08: return key::backspace;
    case '\t': return key::tab;
    }
    // Bytes of UTF-8 text, NUL and the other controls name no PC key the viewer has.
    if ((c >= 1 && c <= 26) || (c >= 0x20 && c <= 0x7E)) return key::of_char(c);
    return 0;
}

// CSI: parameters, then one final byte. The modifier is the second parameter
// (1 + 2 for Alt + 4 for Ctrl, as xterm sends it); rxvt marks Ctrl by the final.
std::uint16_t csi_word(const unsigned char *p, int len, unsigned char final)
{
    if (len > 0 && p[0] >= '<' && p[0] <= '?') return 0;  // private: a report, no key
    int param[2] = {0, 0}, n = 0;
    for (int i = 0; i < len; ++i) {
        if (p[i] >= '0' && p[i] <= '9') {
            if (n < 2 && param[n] < 1000) param[n] = param[n] * 10 + (p[i] - '0');
        } else if (p[i] == ';' || p[i] == ':') {
            ++n;
        }
    }
    int mods = param[1] > 1 ? param[1] - 1 : 0;
    bool alt_or_ctrl = (mods & 6) != 0;
    switch (final) {
    case '~': return with_modifier(find_number(param[0]), alt_or_ctrl);
    case '$': return find_number(param[0]);
    case '^':
    case '@': return with_modifier(find_number(param[0]), true);
    }
    return with_modifier(find_final(csi_keys, final), alt_or_ctrl);
}

enum class parse { incomplete, complete };

// Reads seq[0..seq_len) (Esc and at least one more byte) as one sequence.
parse parse_sequence(std::uint16_t &word)
{
    word = 0;
    unsigned char intro = seq[1];
    if (intro >= '0' && intro <= '9') {
        word = digit_keys[intro - '0'];
        return parse::complete;
    }
    if (intro != '[' && intro != 'O') return parse::complete;  // Alt and a character
    if (seq_len == 2) return parse::incomplete;
    if (intro == '[' && seq[2] == '[') {
        if (seq_len == 3) return parse::incomplete;
        word = find_final(linux_keys, seq[3]);
        return parse::complete;
    }
    int i = 2;
    while (i < seq_len && seq[i] >= 0x20 && seq[i] <= 0x3F && seq[i] != '$') ++i;
    if (i == seq_len) return parse::incomplete;
    if (intro == '[')
        word = csi_word(seq + 2, i - 2, seq[i]);
    else
        word = find_final(ss3_keys, seq[i]);  // xterm's old SS3 modifiers are ignored
    return parse::complete;
}

// Learned sequences first: a full match is a key, a prefix waits for more.
parse match_learned(std::uint16_t &word, bool &found)
{
    found = false;
    for (int i = 0; i < num_learned; ++i) {
        const learned_key &k = learned[i];
        if (k.len < seq_len || std::memcmp(k.bytes, seq, size_t(seq_len)) != 0) continue;
        if (k.len == seq_len) {
            word = k.word;
            found = true;
            return parse::complete;
        }
        found = true;  // a prefix; a full match elsewhere in the table still wins
    }
    return parse::incomplete;
}

void end_sequence()
{
    seq_len = 0;
    meta = false;
}

void sequence_byte(unsigned char byte)
{
    seq[seq_len++] = byte;
    std::uint16_t word = 0;
    bool found = false;
    parse state = match_learned(word, found);
    if (!found) state = parse_sequence(word);
    if (state == parse::incomplete) {
        if (seq_len == keydecode_max_seq) {
            end_sequence();
            skipping = true;
        }
        return;
    }
    push(with_modifier(word, meta));
    end_sequence();
}

void start_byte(unsigned char byte, long now_ms)
{
    bool soon = lone_esc_ms >= 0 && now_ms - lone_esc_ms <= keydecode_esc_digit_ms;
    lone_esc_ms = -1;
    if (byte == esc_byte) {
        seq[0] = esc_byte;
        seq_len = 1;
        return;
    }
    if (soon && byte >= '0' && byte <= '9')
        push(digit_keys[byte - '0']);
    else
        push(plain_word(byte));
}

}  // namespace

void keydecode_reset()
{
    num_learned = 0;
    seq_len = 0;
    meta = skipping = false;
    last_byte_ms = 0;
    lone_esc_ms = -1;
    queue_head = queue_len = 0;
}

void keydecode_learn(const char *s, std::uint16_t word)
{
    if (!s || s[0] != char(esc_byte) || num_learned == max_learned) return;
    int len = int(std::strlen(s));
    if (len < 2 || len > keydecode_max_seq) return;
    for (int i = 1; i < len; ++i)
        if (static_cast<unsigned char>(s[i]) < 0x20 || static_cast<unsigned char>(s[i]) > 0x7E)
            return;
    learned_key &k = learned[num_learned++];
    std::memcpy(k.bytes, s, size_t(len));
    k.len = len;
    k.word = word;
}

void keydecode_feed(unsigned char byte, long now_ms)
{
    // Each wait that ran out before this byte ends at its own time.
    for (long due = keydecode_deadline(); due >= 0 && now_ms >= due; due = keydecode_deadline())
        keydecode_idle(due);
    last_byte_ms = now_ms;
    if (skipping) {
        if (byte >= 0x20 && byte <= 0x3F) return;
        skipping = false;
        if (byte >= 0x40 && byte <= 0x7E) return;  // the overlong sequence's last byte
    }
    if (seq_len == 0) {
        start_byte(byte, now_ms);
        return;
    }
    if (byte == esc_byte) {
        // Esc Esc is Alt and the key that follows (rxvt); any other Esc inside a
        // sequence ends the unfinished one.
        bool alt = seq_len == 1 && !meta;
        end_sequence();
        seq[0] = esc_byte;
        seq_len = 1;
        meta = alt;
        return;
    }
    if (byte < 0x20 || byte > 0x7E) {
        end_sequence();  // a control or 8-bit byte breaks the sequence; it counts alone
        start_byte(byte, now_ms);
        return;
    }
    sequence_byte(byte);
}

void keydecode_idle(long now_ms)
{
    skipping = false;
    if (seq_len == 1) {
        if (meta) push(key::esc);
        push(key::esc);
        lone_esc_ms = last_byte_ms;
    } else if (seq_len > 1) {
        // Given up on: the rest of it may still be on its way.
        skipping = true;
        last_byte_ms = now_ms;
    }
    end_sequence();
}

long keydecode_deadline()
{
    if (seq_len == 1) return last_byte_ms + keydecode_esc_wait_ms;
    return seq_len > 1 || skipping ? last_byte_ms + keydecode_seq_wait_ms : -1;
}

bool keydecode_ready() { return queue_len > 0; }

std::uint16_t keydecode_take()
{
    if (queue_len == 0) return 0;
    std::uint16_t word = queue[queue_head];
    queue_head = (queue_head + 1) % queue_size;
    --queue_len;
    return word;
}
