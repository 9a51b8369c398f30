// GIF writer: header, global colour table, one image packed with LZW.
#include "tools/mkboard/gif.h"

#include <cmath>
#include <vector>

#include "tools/mkboard/prng.h"

namespace {

void put16(std::string& s, unsigned v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>((v >> 8) & 0xFF);
}

int bitlength(int v) {
  int n = 0;
  while (v > 0) n++, v >>= 1;
  return n;
}

struct BitWriter {
  std::string bytes;
  uint32_t acc = 0;
  int count = 0;
  void put(int code, int width) {
    acc |= static_cast<uint32_t>(code) << count;
    count += width;
    while (count >= 8) {
      bytes += static_cast<char>(acc & 0xFF);
      acc >>= 8;
      count -= 8;
    }
  }
  void flush() {
    if (count > 0) bytes += static_cast<char>(acc & 0xFF);
    acc = 0;
    count = 0;
  }
};

// The code stream of the pixels. The decoder reads each code with the width
// its own table size asks for, one entry behind the encoder: hence the
// width of bitlength(next - 1).
std::string lzw(const std::vector<uint8_t>& px, int mincode) {
  const int clear = 1 << mincode, eoi = clear + 1;
  const int hsize = 8192;
  std::vector<int32_t> keys(hsize);
  std::vector<int16_t> codes(hsize);
  int next = clear + 2;
  auto reset = [&] {
    std::fill(keys.begin(), keys.end(), -1);
    next = clear + 2;
  };
  auto width = [&] {
    int w = bitlength(next - 1);
    return w < mincode + 1 ? mincode + 1 : w > 12 ? 12 : w;
  };
  BitWriter out;
  reset();
  out.put(clear, mincode + 1);
  int prefix = px.empty() ? 0 : px[0];
  for (size_t i = 1; i < px.size(); i++) {
    int c = px[i];
    int32_t key = (prefix << 8) | c;
    uint32_t h = (static_cast<uint32_t>(key) * 2654435761u) >> 19;
    while (keys[h] != -1 && keys[h] != key) h = (h + 1) & (hsize - 1);
    if (keys[h] == key) {
      prefix = codes[h];
      continue;
    }
    out.put(prefix, width());
    if (next < 4096) {
      keys[h] = key;
      codes[h] = static_cast<int16_t>(next++);
    } else {
      out.put(clear, width());
      reset();
    }
    prefix = c;
  }
  out.put(prefix, width());
  out.put(eoi, width());
  out.flush();
  return out.bytes;
}

}  // namespace

std::string makegif(int width, int height, int bits, uint64_t seed, bool gif89) {
  Prng r(seed);
  const int colours = 1 << bits;
  std::string g = gif89 ? "GIF89a" : "GIF87a";
  put16(g, static_cast<unsigned>(width));
  put16(g, static_cast<unsigned>(height));
  g += static_cast<char>(0x80 | ((bits - 1) << 4) | (bits - 1));  // global table, its size
  g += '\0';                                                        // background colour
  g += '\0';                                                        // square pixels
  // A palette that runs through two hues, so that neighbouring indexes
  // make smooth bands.
  int base[3] = {r.range(0, 255), r.range(0, 255), r.range(0, 255)};
  int step[3] = {r.range(1, 7), r.range(1, 7), r.range(1, 7)};
  for (int i = 0; i < colours; i++) {
    for (int k = 0; k < 3; k++) g += static_cast<char>((base[k] + i * step[k] * 256 / colours) & 0xFF);
  }
  g += ',';
  put16(g, 0);
  put16(g, 0);
  put16(g, static_cast<unsigned>(width));
  put16(g, static_cast<unsigned>(height));
  g += '\0';  // no local table, not interlaced
  // Rings around a point, crossed by slow bands.
  std::vector<uint8_t> px(static_cast<size_t>(width) * static_cast<size_t>(height));
  int cx = r.range(0, width - 1), cy = r.range(0, height - 1), ring = r.range(2, 4), band = r.range(5, 7);
  for (int y = 0; y < height; y++) {
    for (int x = 0; x < width; x++) {
      long dx = x - cx, dy = y - cy;
      long v = (static_cast<long>(std::sqrt(static_cast<double>(dx * dx + dy * dy))) >> ring) + (y >> band);
      px[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] = static_cast<uint8_t>(v % colours);
    }
  }
  int mincode = bits < 2 ? 2 : bits;
  g += static_cast<char>(mincode);
  std::string data = lzw(px, mincode);
  for (size_t at = 0; at < data.size(); at += 255) {
    size_t n = data.size() - at < 255 ? data.size() - at : 255;
    g += static_cast<char>(n);
    g.append(data, at, n);
  }
  g += '\0';
  g += ';';
  return g;
}
