// Style sheets, lists and templates made on several threads at once, as the window's workers
// make them while it reads snapshots for comparisons, figures and searches. A ThreadSanitizer
// build (WENLOCKE_TSAN) reports any state they share without a lock.
#include "vellum/style/cursors.h"
#include "vellum/style/list_info.h"
#include "vellum/style/rv_style.h"
#include "vellum/style/style_template.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace vellum {
namespace {

constexpr int kThreads = 4;
constexpr int kRounds = 40;

struct ThreadCase {
    const char* name;
    // Makes one object on a worker and says whether it came out whole.
    std::function<bool()> make;
};

const ThreadCase kCases[] = {
    {"style sheet registering its pointers", [] {
         TRVStyle sheet;
         return sheet.TextStyles().Count() > 0;
     }},
    {"list drawing its identity", [] {
         TRVListInfo list;
         const int32_t id = list.ListID();
         return id > 0 && id == list.ListID();
     }},
    {"template drawing its identity", [] {
         TRVStyleTemplate styleTemplate;
         const TRVStyleTemplateId id = styleTemplate.Id();
         return id > 0 && id == styleTemplate.Id();
     }},
};

TEST(StyleThreads, ObjectsMadeOnWorkersWhileTheWindowAsksForPointers)
{
    // The window's own sheet is made first, as at start-up.
    const TRVStyle windowSheet;
    for (const ThreadCase& test : kCases) {
        std::atomic<int> whole{0};
        std::atomic<int> finished{0};
        std::vector<std::thread> workers;
        for (int t = 0; t < kThreads; ++t)
            workers.emplace_back([&] {
                for (int i = 0; i < kRounds; ++i)
                    whole += test.make() ? 1 : 0;
                ++finished;
            });
        // The window sets the pointer over a link meanwhile.
        bool pointersRight = true;
        while (finished < kThreads)
            pointersRight = pointersRight && RegisteredCursor(crJump) == CursorImage::PlatformHand &&
                            RegisteredCursor(crRVFlipArrow) == CursorImage::FlipArrow;
        for (std::thread& worker : workers)
            worker.join();
        EXPECT_EQ(whole, kThreads * kRounds) << test.name;
        EXPECT_TRUE(pointersRight) << test.name;
    }
}

} // namespace
} // namespace vellum
