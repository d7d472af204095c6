#include "held_text.h"

#include "pager/page.h"
#include "viewer/loading.h"

#include <cstring>

held_text::held_text(const std::string &bytes)
{
    buf = new uchar[bytes.size()];
    std::memcpy(buf, bytes.data(), bytes.size());
    flen = slong(bytes.size());
    page_reset();
}

held_text::~held_text()
{
    delete[] buf;
    buf = nullptr;
    flen = 0;
    page_reset();
}
