// The display set's characters in Unicode, one per code: what each glyph shows.
#pragma once

extern const char32_t ormis_chars[256];
