// The VIQR rewrite one token after the other: the reference the block-wise
// rewrite must agree with.
#pragma once

// Rewrites buf as convert_to_vietnet does, with one get_token_vnt call a byte.
void convert_to_vietnet_by_tokens();
