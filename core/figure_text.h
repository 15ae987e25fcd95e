// The change figures as a row shows them ("+120 −3", 无变化, 仅格式, 共 1,234 字, 无法读取) and as
// a screen reader says them. The window and `wenlocke-cli log` print the same text. UTF-8.
#pragma once

#include "core/change_figures.h"

#include <string>

namespace wenlocke {

// "1,234": digits grouped by three with commas.
std::string GroupedNumber(uint64_t number);
// The figures after a row's text; "部分可读" follows the figures of a part-read pair.
std::string FigureText(const ChangeFigures& figures);
// The same in words, e.g. "与上一个版本相比插入 120 字，删除 3 字".
std::string FigureWords(const ChangeFigures& figures);

} // namespace wenlocke
