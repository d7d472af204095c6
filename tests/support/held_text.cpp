#include "held_text.h"

#include "pager/page.h"
#include "viewer/loading.h"

#include <cstring>

held_text::held_text(const std::string &bytes)
{
    buf = new uchar[bytes.size()];
    std::memcpy(buf, bytes.data(), bytes.size());
    flen = slong(bytes.size());
    index1 = index2 = 0;
}

held_text::~held_text()
{
    delete[] buf;
    buf = nullptr;
    flen = 0;
    index1 = index2 = 0;
}
