/*
 * Builds an edited copy of W1: it notes each paragraph's first run, copies every run's text as
 * UTF-16, applies 200 seeded edits to those first runs, then rebuilds both text buffers and every
 * run's offsets and lengths from the edited texts.
 */
#include "bench/edited_workload.h"

#include "platform/codepage.h"

#include <random>

namespace wenlocke::bench {

Workload EditedW1()
{
    Workload edited = W1();
    std::mt19937_64 rng(200);
    std::vector<size_t> firstRuns;
    for (size_t r = 0; r < edited.runs.size(); ++r)
        if (edited.runs[r].paraStart)
            firstRuns.push_back(r);
    std::vector<std::u16string> texts;
    for (const auto& run : edited.runs)
        texts.emplace_back(edited.Utf16(run));
    for (int e = 0; e < 200; ++e) {
        // Stride times edit number plus 0..49: with 1000 first runs the stride is 5, so edit 3
        // picks from runs 15 to 64.
        std::u16string& text = texts[firstRuns[(firstRuns.size() / 200) * e + rng() % 50]];
        const size_t length = 1 + rng() % 20;
        const size_t at = text.empty() ? 0 : rng() % text.size();
        const std::u16string_view source = edited.utf16;
        // Starting at least 20 units before the end keeps every piece (up to 20 units) whole.
        const std::u16string piece(source.substr(rng() % (source.size() - 20), length));
        switch (e % 3) {
        case 0: text.insert(at, piece); break;
        case 1: text.erase(at, length); break;
        default: text.replace(at, length, piece);
        }
    }
    edited.gbk.clear();
    edited.utf16.clear();
    for (size_t r = 0; r < edited.runs.size(); ++r) {
        const std::string gbk = platform::FromUtf16(texts[r], platform::kCodePageGbk);
        // Offsets are the buffer sizes before appending, so runs stay contiguous in order.
        edited.runs[r].gbkOffset = static_cast<uint32_t>(edited.gbk.size());
        edited.runs[r].gbkLength = static_cast<uint32_t>(gbk.size());
        edited.runs[r].utf16Offset = static_cast<uint32_t>(edited.utf16.size());
        edited.runs[r].utf16Length = static_cast<uint32_t>(texts[r].size());
        edited.gbk += gbk;
        edited.utf16 += texts[r];
    }
    return edited;
}

} // namespace wenlocke::bench
