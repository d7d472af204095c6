// The sheets that let a reader judge the letters at screen size: confusable pairs
// enlarged side by side, and a dense paragraph in both cell heights.
#pragma once

#include <string>

// Each returns false when the file cannot be written.
bool write_pairs(const std::string &path);
bool write_paragraph(const std::string &path);
