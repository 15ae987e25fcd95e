// The one error type of the engine. Its messages are fixed English texts that callers and tests
// compare exactly.
#pragma once

#include <stdexcept>
#include <string>

namespace vellum {

// The type inherits std::runtime_error's constructors, so what() returns the message it was built
// with.
class EVellumError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace messages {
// Each message is a pointer to a string literal, so it can be passed straight to ThrowVellumError.
inline constexpr const char* kItemIndexOutOfBounds = "Item index is out of bounds";
inline constexpr const char* kInvalidRvfFormat = "Invalid RVF format";
inline constexpr const char* kNoMemory = "No memory";
inline constexpr const char* kInvalidCaretPosition =
    "Invalid caret position. Please contact the developer, if you can reproduce this problem";
inline constexpr const char* kWrongItemKind = "Can't get or set this kind of information for this item";
inline constexpr const char* kStyleNoRegistered =
    "Can't register Vellum item type - this StyleNo is already registered";
inline constexpr const char* kTagsTypeMismatch = "Can't assign Vellum to Vellum - tags types mismatch";
// The property stream's messages.
inline constexpr const char* kStreamReadError = "Stream read error";
// These messages are for failures in reading or writing the property stream.
inline constexpr const char* kInvalidStreamFormat = "Invalid stream format";
inline constexpr const char* kInvalidPropertyValueType = "Invalid property value type";
inline constexpr const char* kInvalidPropertyValue = "Invalid property value";
inline constexpr const char* kInvalidPropertyPath = "Invalid property path";
inline constexpr const char* kUnexpectedChildComponent = "Unexpected child component";
inline constexpr const char* kObjectsNestedTooDeep = "Objects nested too deep";
inline constexpr const char* kTooManyCollectionItems = "Too many collection items";
// Tables.
inline constexpr const char* kBadCellMerge = "Parameters for cell merging are not correct";
// The cell list reader fails with this message both when the list ends before every uncovered slot
// has its entry and when entries remain after the grid is full.
inline constexpr const char* kWrongEndOfCellsList = "Wrong end of cells list";
inline constexpr const char* kInvalidRowOrColumn = "Invalid row or column index";
} // namespace messages

// The function is declared [[noreturn]], so callers need no return value or code after the call.
[[noreturn]] void ThrowVellumError(const char* message);

} // namespace vellum
