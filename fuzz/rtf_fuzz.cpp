// Reads arbitrary bytes as an RVF document and writes it as RTF under several option sets, whole
// and as the Select All copy; every output that the writer calls complete must have balanced
// groups and whole \' escapes, and Select All must give the whole-document bytes.
#include "fuzz/snapshot_input.h"
#include "vellum/export/rtf_writer.h"
#include "vellum/rvf/rv_memory_stream.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

using namespace vellum;

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

// Skips \bin data, counts groups and checks \' escapes.
bool Balanced(const std::string& rtf)
{
    int64_t depth = 0;
    for (size_t i = 0; i < rtf.size(); ++i) {
        const char c = rtf[i];
        if (c == '{' || c == '}') {
            depth += c == '{' ? 1 : -1;
            if (depth < 0)
                return false;
        }
        if (c != '\\' || i + 1 >= rtf.size())
            continue;
        if (rtf[i + 1] == '\'') {
            if (i + 3 >= rtf.size() || !std::isxdigit(uint8_t(rtf[i + 2])) || !std::isxdigit(uint8_t(rtf[i + 3])))
                return false;
            i += 3;
        } else if (rtf.compare(i + 1, 3, "bin") == 0 && i + 4 < rtf.size() && std::isdigit(uint8_t(rtf[i + 4]))) {
            const size_t space = rtf.find(' ', i);
            if (space == std::string::npos)
                return false;
            i = space + size_t(std::stoull(rtf.substr(i + 4, space - i - 4)));
        } else {
            ++i; // an escaped "\", "{" or "}" or the first letter of a word
        }
    }
    return depth == 0;
}

std::string Written(const TCustomRVData& data, bool selectionOnly, bool& ok)
{
    TRVMemoryStream stream;
    RtfWriteOptions options;
    options.selectionOnly = selectionOnly;
    ok = WriteRtf(data, stream, options);
    return stream.Bytes();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    wenlocke::SnapshotDocument doc;
    platform::RecordingCanvas canvas(1, 1, 96, 96);
    wenlocke::ReadSnapshotInput(data, size, doc, canvas);
    const TRVRTFOptions optionSets[] = {kDefaultRTFOptions, 0x3FF, 0};
    std::string whole;
    for (TRVRTFOptions options : optionSets) {
        doc.Data.Settings().RTFOptions = options;
        bool ok = false;
        const std::string rtf = Written(doc.Data, false, ok);
        Require(!ok || Balanced(rtf));
        if (options == kDefaultRTFOptions && ok)
            whole = rtf;
    }
    doc.Data.Settings().RTFOptions = kDefaultRTFOptions;
    doc.Data.SetClientSize(300, 400);
    doc.Data.FormatWhole();
    doc.Data.SelectAll();
    bool ok = false;
    const std::string selected = Written(doc.Data, true, ok);
    Require(!ok || Balanced(selected));
    Require(whole.empty() || doc.Data.CountItems() == 0 || selected == whole);
    return 0;
}
