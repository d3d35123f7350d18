#pragma once
// Writes a small placeable Windows metafile record by record: the demo diagrams are made with
// it at build time, and the tests make their pictures with it.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

class WmfWriter {
public:
  static constexpr std::uint16_t SetBkMode = 0x0102, SelectObject = 0x012D,
                                 SetTextAlign = 0x012E, SetTextColor = 0x0209,
                                 SetWindowOrg = 0x020B, SetWindowExt = 0x020C, LineTo = 0x0213,
                                 MoveTo = 0x0214, CreatePenIndirect = 0x02FA,
                                 CreateFontIndirect = 0x02FB, CreateBrushIndirect = 0x02FC,
                                 Rectangle = 0x041B, TextOut = 0x0521;

  // A COLORREF as the two words a record holds.
  static std::vector<std::uint16_t> colour(int r, int g, int b) {
    return {std::uint16_t(r | (g << 8)), std::uint16_t(b)};
  }

  void record(std::uint16_t function, const std::vector<std::uint16_t>& params) {
    records_.push_back({function, params});
  }
  // Text at (x, y) in logical units; the bytes are Latin-1, padded to whole words.
  void text(std::int16_t x, std::int16_t y, const std::string& s) {
    std::vector<std::uint16_t> p{std::uint16_t(s.size())};
    for (std::size_t i = 0; i < s.size(); i += 2)
      p.push_back(std::uint16_t(std::uint8_t(s[i]) |
                                (i + 1 < s.size() ? std::uint8_t(s[i + 1]) << 8 : 0)));
    p.push_back(std::uint16_t(y));
    p.push_back(std::uint16_t(x));
    record(TextOut, p);
  }
  // A font of the given height in logical units; face names longer than 31 bytes are cut.
  void font(std::int16_t height, std::uint16_t weight, const std::string& face) {
    std::vector<std::uint16_t> p{std::uint16_t(height), 0, 0, 0, weight, 0, 0, 0, 0};
    std::string name = face.substr(0, 31);
    name.resize(32, '\0');
    for (std::size_t i = 0; i < name.size(); i += 2)
      p.push_back(std::uint16_t(std::uint8_t(name[i]) | (std::uint8_t(name[i + 1]) << 8)));
    record(CreateFontIndirect, p);
  }

  // The whole file: the placeable header with the picture's bounds (width x height logical
  // units, unitsPerInch of them to the inch), the metafile header, the records and the end.
  std::string build(std::int16_t width, std::int16_t height, std::uint16_t objects,
                    std::uint16_t unitsPerInch = 1440) {
    bytes_.clear();
    const std::uint16_t head[10] = {0xCDD7, 0x9AC6, 0, 0, 0, std::uint16_t(width),
                                    std::uint16_t(height), unitsPerInch, 0, 0};
    std::uint16_t checksum = 0;
    for (std::uint16_t w : head) {
      word(w);
      checksum ^= w;
    }
    word(checksum);
    std::uint32_t total = 9, largest = 3;
    for (const auto& r : records_) {
      const std::uint32_t size = 3 + std::uint32_t(r.params.size());
      total += size;
      largest = std::max(largest, size);
    }
    total += 3;  // the end record
    word(1);
    word(9);
    word(0x0300);
    dword(total);
    word(objects);
    dword(largest);
    word(0);
    for (const auto& r : records_) {
      dword(3 + std::uint32_t(r.params.size()));
      word(r.function);
      for (std::uint16_t p : r.params) word(p);
    }
    dword(3);
    word(0);
    return bytes_;
  }

private:
  void word(std::uint16_t w) {
    bytes_.push_back(char(w & 0xFF));
    bytes_.push_back(char(w >> 8));
  }
  void dword(std::uint32_t d) {
    word(std::uint16_t(d & 0xFFFF));
    word(std::uint16_t(d >> 16));
  }

  struct Record { std::uint16_t function; std::vector<std::uint16_t> params; };
  std::vector<Record> records_;
  std::string bytes_;
};
