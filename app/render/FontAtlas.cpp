/*
 * Bakes glyphs into one texture per weight and pixel size, on first use, and lays out UTF-8 text
 * as quads over it. For each character run() goes from nextCodePoint() to glyphSlot(), whose slot
 * indexes both the packed glyph boxes and the kerning indices of a Face. measure() and layout()
 * share run(), so a measured width matches what is drawn. Baking and destruction make GL calls and
 * so need the context current.
 */
#include "app/render/FontAtlas.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_rect_pack.h>
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace app {

namespace {

// The code points the UI can show: ASCII, Latin-1, and the dashes, arrows and symbols a game's
// labels use. Anything else is drawn as '?'.
struct CodeRange {
  char32_t first, last;
};
// The order fixes each glyph's slot: index(), the packing and the glyph list all walk this table
// the same way. The first range must keep '?', the fallback glyph.
constexpr std::array<CodeRange, 7> kRanges = {{{32, 126},
                                               {160, 255},
                                               {0x2013, 0x2026},
                                               {0x2190, 0x2193},
                                               {0x2605, 0x2606},
                                               {0x2660, 0x266B},
                                               {0x2713, 0x2717}}};

std::vector<unsigned char> readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read the font " + file.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

// info points into data, so the bytes must stay in place as long as the typeface is used.
struct FontAtlas::Typeface {
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
};

struct FontAtlas::Face {
  const Typeface* typeface = nullptr;
  GLuint texture = 0;
  int width = 0, height = 0;
  float scale = 0;  // font units to pixels
  float ascent = 0, lineHeight = 0;
  std::vector<stbtt_packedchar> chars;  // kRanges, one after the other
  std::vector<int> glyphs;              // glyph indices, same order (for kerning)

  // Slot of a code point, or -1 outside the ranges. For U+00E9 (233), the 95 slots of the first
  // range plus 233 - 160 give 168.
  int index(char32_t c) const {
    int base = 0;
    for (const CodeRange& r : kRanges) {
      if (c >= r.first && c <= r.last) return base + static_cast<int>(c - r.first);
      base += static_cast<int>(r.last - r.first + 1);
    }
    return -1;
  }
};

// Decodes the character at i, which must be inside the text, and moves i on by at least one byte,
// so a caller's loop always ends. Malformed input yields U+FFFD.
char32_t nextCodePoint(std::string_view text, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char b0 = byte(i);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  // The lead byte's high bits tell how many bytes follow; a stray continuation byte gives 0 and is
  // handled as malformed.
  const std::size_t extra = (b0 >> 5) == 6 ? 1 : (b0 >> 4) == 14 ? 2 : (b0 >> 3) == 30 ? 3 : 0;
  if (extra == 0 || i + extra >= text.size()) {
    ++i;
    return 0xFFFD;
  }
  // Keeps the lead byte's payload bits. For C3 A9 that is 3, and the loop makes (3 << 6) | 0x29 =
  // 0xE9.
  char32_t c = b0 & (0x3F >> extra);
  for (std::size_t k = 1; k <= extra; ++k) {
    const unsigned char b = byte(i + k);
    if ((b & 0xC0) != 0x80) {
      // Stops at the offending byte without consuming it, as it may start the next character.
      i += k;
      return 0xFFFD;
    }
    c = (c << 6) | (b & 0x3F);
  }
  i += extra + 1;
  return c;
}

FontAtlas::FontAtlas(const std::filesystem::path& regular, const std::filesystem::path& bold) {
  const std::filesystem::path files[2] = {regular, bold};
  for (int k = 0; k < 2; ++k) {
    auto t = std::make_unique<Typeface>();
    t->data = readFile(files[k]);
    if (!stbtt_InitFont(&t->info, t->data.data(), stbtt_GetFontOffsetForIndex(t->data.data(), 0)))
      throw std::runtime_error("not a font file: " + files[k].string());
    typefaces_[static_cast<std::size_t>(k)] = std::move(t);
  }
}

FontAtlas::~FontAtlas() {
  for (auto& [key, face] : faces_) glDeleteTextures(1, &face->texture);
}

const FontAtlas::Face& FontAtlas::face(bool bold, float pixelSize) {
  // Rounding lets nearby sizes share a face, 17.6 and 18.2 both using 18, and the clamp bounds how
  // many can be baked.
  const int size = std::clamp(static_cast<int>(std::lround(pixelSize)), 4, 256);
  auto& slot = faces_[{bold, size}];
  // If bake() throws, the slot stays empty and the next request tries again.
  if (!slot) slot = bake(*typefaces_[bold ? 1 : 0], size);
  return *slot;
}

std::unique_ptr<FontAtlas::Face> FontAtlas::bake(const Typeface& typeface, int pixelSize) const {
  auto face = std::make_unique<Face>();
  face->typeface = &typeface;
  // The ranges add up to 234 code points. At 20 px the estimate is 234 * 400 * 0.55 = 51480
  // pixels, so the side starts at 256.
  int count = 0;
  for (const CodeRange& r : kRanges) count += static_cast<int>(r.last - r.first + 1);
  face->chars.resize(static_cast<std::size_t>(count));

  // Start from an estimate of the area the glyphs need and grow until they fit.
  int side = 128;
  while (side * side < count * pixelSize * pixelSize * 0.55) side *= 2;
  std::vector<unsigned char> pixels;
  for (;; side *= 2) {
    if (side > 4096) throw std::runtime_error("text of " + std::to_string(pixelSize) + " px does not fit a texture");
    // Each attempt packs afresh into a cleared image, as positions found for a smaller side do not
    // carry over.
    pixels.assign(static_cast<std::size_t>(side) * static_cast<std::size_t>(side), 0);
    stbtt_pack_context pack;
    if (!stbtt_PackBegin(&pack, pixels.data(), side, side, 0, 1, nullptr)) continue;
    stbtt_PackSetSkipMissingCodepoints(&pack, 1);
    if (pixelSize < 40) stbtt_PackSetOversampling(&pack, 2, 1);  // crisper small text
    std::vector<stbtt_pack_range> ranges;
    int base = 0;
    for (const CodeRange& r : kRanges) {
      stbtt_pack_range range{};
      // Sizes the em square rather than the ascent-to-descent height, matching the em scale used
      // for kerning and line metrics below.
      range.font_size = STBTT_POINT_SIZE(static_cast<float>(pixelSize));
      range.first_unicode_codepoint_in_range = static_cast<int>(r.first);
      range.num_chars = static_cast<int>(r.last - r.first + 1);
      // chars got its full size beforehand, so these pointers stay valid while the ranges are
      // collected.
      range.chardata_for_range = face->chars.data() + base;
      base += range.num_chars;
      ranges.push_back(range);
    }
    const int ok = stbtt_PackFontRanges(&pack, typeface.data.data(), 0, ranges.data(), static_cast<int>(ranges.size()));
    stbtt_PackEnd(&pack);
    if (ok) break;
  }
  face->width = face->height = side;
  face->scale = stbtt_ScaleForMappingEmToPixels(&typeface.info, static_cast<float>(pixelSize));
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&typeface.info, &ascent, &descent, &gap);
  face->ascent = static_cast<float>(ascent) * face->scale;
  // descent is negative below the baseline, so subtracting it adds: 1900, -500 and a gap of 0 make
  // 2400 units.
  face->lineHeight = static_cast<float>(ascent - descent + gap) * face->scale;
  for (const CodeRange& r : kRanges)
    for (char32_t c = r.first; c <= r.last; ++c)
      face->glyphs.push_back(stbtt_FindGlyphIndex(&typeface.info, static_cast<int>(c)));

  glGenTextures(1, &face->texture);
  glBindTexture(GL_TEXTURE_2D, face->texture);
  // Rows are single bytes with no padding; GL's default of 4 is put back after the upload.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, side, side, 0, GL_RED, GL_UNSIGNED_BYTE, pixels.data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return face;
}

GLuint FontAtlas::texture(const Face& face) { return face.texture; }
float FontAtlas::ascent(const Face& face) { return face.ascent; }
float FontAtlas::lineHeight(const Face& face) { return face.lineHeight; }

namespace {
// The glyph to use for `c` (a question mark when the atlas lacks it).
int glyphSlot(const FontAtlas::Face& face, char32_t c);
}  // namespace

float FontAtlas::measure(const Face& face, std::string_view text) const {
  return run(face, text, {0.0f, 0.0f}, nullptr);
}

void FontAtlas::layout(const Face& face, std::string_view text, glm::vec2 pen, std::vector<GlyphQuad>& out) const {
  run(face, text, pen, &out);
}

// Walks the text with the pen on the baseline and returns the advance; quads are stored only when
// out is given.
float FontAtlas::run(const Face& face, std::string_view text, glm::vec2 pen, std::vector<GlyphQuad>* out) const {
  float x = pen.x, y = pen.y;
  std::size_t i = 0;
  int previous = -1;
  while (i < text.size()) {
    const int slot = glyphSlot(face, nextCodePoint(text, i));
    // Skipped control characters leave previous alone, so the glyphs on either side still kern
    // together.
    if (slot < 0) continue;
    if (previous >= 0)
      x += face.scale * static_cast<float>(stbtt_GetGlyphKernAdvance(&face.typeface->info,
                                                                     face.glyphs[static_cast<std::size_t>(previous)],
                                                                     face.glyphs[static_cast<std::size_t>(slot)]));
    stbtt_aligned_quad q;
    stbtt_GetPackedQuad(face.chars.data(), face.width, face.height, slot, &x, &y, &q, 0);
    // A quad without width is not stored, though its advance has already moved the pen.
    if (out && q.x1 > q.x0) out->push_back({{q.x0, q.y0}, {q.x1, q.y1}, {q.s0, q.t0}, {q.s1, q.t1}});
    previous = slot;
  }
  return x - pen.x;
}

namespace {
int glyphSlot(const FontAtlas::Face& face, char32_t c) {
  if (c == '\t') c = ' ';
  // Other control characters have no slot, so a newline neither moves the pen nor starts a line.
  if (c < 32) return -1;
  int slot = face.index(c);
  // The range test comes first because a negative slot must not index glyphs. Glyph 0 means the
  // font lacks the character, which then also shows as '?'.
  if (slot < 0 || face.glyphs[static_cast<std::size_t>(slot)] == 0) slot = face.index('?');
  return slot;
}
}  // namespace

}  // namespace app
