// Saving a snapshot as a file: the open document, or its selection, written as RTF, plain text
// (UTF-8, LF line ends as a Linux text file has them) or the engine's RVF. The bytes are made in
// memory first and reach the disk through a temporary file in the target's folder that is then
// renamed over the target, so a failed save never leaves half a file or touches an old one.
#pragma once

#include "platform/canvas.h"

#include <optional>
#include <string>
#include <string_view>

namespace vellum {
class TCustomRVData;
class TCustomRVFormattedData;
} // namespace vellum

namespace wenlocke {

enum class SaveFormat { Rtf, Text, Rvf };

// The file name extension of FORMAT, without the dot ("rtf", "txt", "rvf").
const char* SaveFormatSuffix(SaveFormat format);
// The format named by an extension or a --format value ("rtf", "txt", "rvf"); nothing otherwise.
std::optional<SaveFormat> SaveFormatForSuffix(std::string_view suffix);

// The whole document as FORMAT. COLOR is the view's colour, written into RTF. False when the
// writer stopped on an error; BYTES is then not to be saved.
bool RenderDocument(const vellum::TCustomRVData& data, SaveFormat format, platform::Color color, std::string& bytes);
// The selection of a formatted document as FORMAT (the caller knows there is one).
bool RenderSelection(const vellum::TCustomRVFormattedData& data, SaveFormat format, platform::Color color,
                     std::string& bytes);

// Writes BYTES to PATH through a temporary file in the same folder, renamed over PATH once
// everything is written (a symbolic link at PATH is replaced, never written through). Returns an
// empty string on success, else the reason (UTF-8), and then PATH is as it was and no temporary
// file is left.
std::string SaveFileWhole(const std::string& path, const std::string& bytes);

} // namespace wenlocke
