// Turns the bytes a terminal sends for key presses into PC key words. Fed one byte
// at a time with the time it came; an escape sequence may arrive in pieces. A lone
// Esc is told apart from the start of a sequence by time: when no byte follows for
// keydecode_esc_wait_ms, the caller calls keydecode_idle. Once Esc [ or Esc O has
// come, only the sequence's last byte ends it: the decoder waits up to
// keydecode_seq_wait_ms between its bytes (a slow link delivers it in pieces), and
// the tail of one given up on is dropped, never read as keys.
#pragma once

#include <cstdint>

constexpr long keydecode_esc_wait_ms = 80;    // a lone Esc is Esc after this
constexpr long keydecode_seq_wait_ms = 1000;  // a begun sequence is given up after this
constexpr long keydecode_esc_digit_ms = 1000; // Esc then a digit this soon is a function key
constexpr int keydecode_max_seq = 32;         // longest sequence kept; longer ones are dropped

// Forgets every learned sequence, pending byte and word.
void keydecode_reset();
// Teaches the sequence of one key as the terminal description gives it (kf1, khome
// and so on); learned sequences win over the built-in forms. Sequences that do not
// start with Esc, or that hold control bytes after it, are not taken.
void keydecode_learn(const char *seq, std::uint16_t word);

void keydecode_feed(unsigned char byte, long now_ms);
// No byte came since the time keydecode_deadline named: a pending lone Esc becomes
// Esc, an unfinished sequence is dropped, and what would finish it, should it still
// come within keydecode_seq_wait_ms, is dropped too.
void keydecode_idle(long now_ms);
// The time at which keydecode_idle is due, or -1 when nothing is pending.
long keydecode_deadline();

bool keydecode_ready();
// The oldest decoded word; only when keydecode_ready().
std::uint16_t keydecode_take();
