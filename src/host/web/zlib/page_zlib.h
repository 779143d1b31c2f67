// The page's own few zlib calls (page_zlib.cpp). In the page they are the zlib the recording
// library links; natively they carry a prefix, so that the tests can hold them against the
// real zlib in the same program.
#pragma once

#include <zlib.h>

#ifdef QUELLIX_PAGE_ZLIB_NATIVE
#define QUELLIX_PAGE_Z(name) quellix_page_##name
#else
#define QUELLIX_PAGE_Z(name) name
#endif

extern "C" {
int QUELLIX_PAGE_Z(deflateInit_)(z_streamp strm, int level, const char* version, int size);
int QUELLIX_PAGE_Z(deflateInit2_)(z_streamp strm, int level, int method, int window_bits,
                                  int mem_level, int strategy, const char* version, int size);
int QUELLIX_PAGE_Z(deflate)(z_streamp strm, int flush);
int QUELLIX_PAGE_Z(deflateEnd)(z_streamp strm);
int QUELLIX_PAGE_Z(inflateInit_)(z_streamp strm, const char* version, int size);
int QUELLIX_PAGE_Z(inflateInit2_)(z_streamp strm, int window_bits, const char* version, int size);
int QUELLIX_PAGE_Z(inflate)(z_streamp strm, int flush);
int QUELLIX_PAGE_Z(inflateEnd)(z_streamp strm);
uLong QUELLIX_PAGE_Z(adler32)(uLong adler, const Bytef* buf, uInt len);
uLong QUELLIX_PAGE_Z(crc32)(uLong crc, const Bytef* buf, uInt len);
}
