// The paragraph and character property words of the RTF writer, and the language numbers of
// character sets.
#pragma once

#include <cstdint>
#include <string>

namespace vellum {

class RtfWriteContext;
class TCustomRVParaInfo;
class TFontInfo;
class TRVListLevel;
class TRVMarkerFont;
class TRVStyle;

// \lang numbers of the character sets (0 for the ones that need none).
int32_t RtfLanguageOfCharset(int charset);

// The words of paragraph style PARA: spacing, keeping, indents (from LEVEL when the paragraph
// begins with a list marker), tabs after the marker's text position, alignment, direction,
// background, border and, outside the style sheet (NESTINGLEVEL below 0 inside it), the nesting
// level; then the extra RTF of PARANO. No trailing space.
std::string RtfParagraphProperties(const TCustomRVParaInfo& para, int32_t paraNo, const TRVListLevel* level,
                                   RtfWriteContext& context, int32_t nestingLevel);
// The list level's indents, as the list table and list paragraphs write them.
std::string RtfLevelIndents(const TRVListLevel& level, const RtfWriteContext& context);

// The words of text style STYLENO (font, flags, script, scaling, spacing, language, size,
// colours), then its extra RTF. No trailing space.
std::string RtfCharacterProperties(const TRVStyle& style, int32_t styleNo, const RtfWriteContext& context,
                                   bool inStyleSheet);
// The words of a list level's font.
std::string RtfMarkerFontProperties(const TRVStyle& style, const TRVMarkerFont& font, RtfWriteContext& context);

} // namespace vellum
