// The fixed captions of the main window. Three explanatory labels have a short form for work
// areas narrower than kShortTextWidth, where the long sentences would run off the window: the
// longest, 79 characters of 12 pixels, needs the box's inset and frames besides.
#pragma once

#include <QString>

namespace wenlocke {

inline constexpr int kShortTextWidth = 980;

struct ExplanatoryTexts {
    QString historyExplanation;
    QString capacityNote;
    QString otherSystems; // three lines separated by '\n'
};

ExplanatoryTexts LongExplanatoryTexts();
ExplanatoryTexts ShortExplanatoryTexts();
// The short forms below kShortTextWidth, the long ones from it on.
ExplanatoryTexts ExplanatoryTextsForWidth(int workAreaWidth);

namespace window_text {
inline constexpr const char16_t* kCaption = u"Wenlocke";
inline constexpr const char16_t* kTitle = u"Wenlocke(本工具属于历史保存系统)";
inline constexpr const char16_t* kHint =
    u"（备注：点击下面列表，选择记事本，点击相应时间，找回相应时间保存的具体记事本内容）";
inline constexpr const char16_t* kSettingsBox = u"历史保存系统（包括本工具）说明和设置";
inline constexpr const char16_t* kOtherSystemsBox = u"其他保存系统（不包括本工具）说明";
inline constexpr const char16_t* kIntervalLabel = u"历史保存系统设置：每隔";
inline constexpr const char16_t* kIntervalUnit = u"分钟保存一次，每个记事本最多保存";
inline constexpr const char16_t* kCountUnit = u"个历史备份";
inline constexpr const char16_t* kConfirm = u"确认";
inline constexpr const char16_t* kIntervalDefault = u"3";
inline constexpr const char16_t* kCountDefault = u"50";
// statusLabel names the open snapshot with this prefix and the row's text.
inline constexpr const char16_t* kOpenSnapshotPrefix = u"现在打开的文档是：";
// The names assistive tools read for the three lists, and for the view while no snapshot is
// open (then it takes statusLabel's text).
inline constexpr const char16_t* kGroupListName = u"分组";
inline constexpr const char16_t* kNotebookListName = u"记事本";
inline constexpr const char16_t* kSnapshotListName = u"历史记录";
inline constexpr const char16_t* kEmptyViewName = u"快照内容";
// The edit actions and the view's context menu, whose entries keep their own captions.
inline constexpr const char16_t* kActionCopy = u"&Copy";
inline constexpr const char16_t* kActionSelectAll = u"Select &All";
inline constexpr const char16_t* kActionCategory = u"RVE Edit";
inline constexpr const char16_t* kMenuSelectAll = u"全选";
inline constexpr const char16_t* kMenuCopy = u"复制";
// Comparing two snapshots: the menu entries, what the comparison's label says after the two
// names, the change counter and the short notices beside it.
inline constexpr const char16_t* kMenuCompareWithPrevious = u"与上一个版本比较";
inline constexpr const char16_t* kMenuCompareWithOpen = u"与当前打开的版本比较";
inline constexpr const char16_t* kMenuWritingCalendar = u"写作日历…";
inline constexpr const char16_t* kMenuSessionRows = u"按会话分组";
inline constexpr const char16_t* kMenuChangeList = u"修改列表…";
inline constexpr const char16_t* kMenuLostText = u"消失的段落…";
inline constexpr const char16_t* kMenuNextChange = u"下一处修改";
inline constexpr const char16_t* kMenuPreviousChange = u"上一处修改";
inline constexpr const char16_t* kMenuSwapSides = u"交换新旧";
// A chosen folder that is no data folder (%1 the folder), refused before anything is emptied.
inline constexpr const char16_t* kNotADataFolder =
    u"“%1”不是数据文件夹，没有打开。数据文件夹里有分组列表 groups.txt、记事本列表 items.txt 和存放各次保存的 data3 文件夹；"
    u"请选择包含 groups.txt 的那个文件夹。";
inline constexpr const char16_t* kMenuLeaveComparison = u"退出比较";
inline constexpr const char16_t* kCompareChars = u" 个字符";
inline constexpr const char16_t* kCompareItems = u"，图片、表格等 ";
inline constexpr const char16_t* kCompareItemsEnd = u" 项";
inline constexpr const char16_t* kCompareMoved = u"，移动 ";
inline constexpr const char16_t* kCompareMovedEnd = u" 段";
inline constexpr const char16_t* kCompareFormat = u"，格式 ";
inline constexpr const char16_t* kCompareFormatEnd = u" 处";
inline constexpr const char16_t* kCompareIgnored = u"，已忽略 ";
inline constexpr const char16_t* kCompareIgnoredEnd = u" 处";
inline constexpr const char16_t* kMenuIgnoreSpace = u"忽略空白";
inline constexpr const char16_t* kMenuIgnoreWidth = u"忽略全角半角";
inline constexpr const char16_t* kMenuIgnoreFormat = u"忽略格式";
inline constexpr const char16_t* kMenuGranularity = u"比较单位";
inline constexpr const char16_t* kMenuByStandard = u"默认（汉字逐字，外文按词）";
inline constexpr const char16_t* kMenuByChar = u"按字";
inline constexpr const char16_t* kMenuByWord = u"按词";
inline constexpr const char16_t* kMenuByParagraph = u"按段";
inline constexpr const char16_t* kMenuShowFormatChanges = u"显示格式修改";
// Only the changes, and the old text copied back: a change's older side, a whole snapshot.
inline constexpr const char16_t* kMenuOnlyChanges = u"只看修改";
inline constexpr const char16_t* kMenuCopyOlder = u"复制旧内容";
inline constexpr const char16_t* kMenuCopyWholeSnapshot = u"复制全部旧内容";
inline constexpr const char16_t* kOlderCopied = u"已复制旧内容";
inline constexpr const char16_t* kNoOlderText = u"这处修改没有旧内容";
inline constexpr const char16_t* kSnapshotUnreadable = u"无法读取这个版本";
// The two snapshots side by side: the entry, and the names the left view and the bands between
// the two sides give a screen reader.
inline constexpr const char16_t* kMenuSideBySide = u"并排比较";
inline constexpr const char16_t* kOlderSideName = u"并排比较：旧版本";
inline constexpr const char16_t* kBandGutterName = u"并排比较：新旧对应的修改";
inline constexpr const char16_t* kCompareShortItems = u"，图表 ";
inline constexpr const char16_t* kCompareSame = u"内容相同";
inline constexpr const char16_t* kComparePartial = u"；有快照只读出了一部分，比较的是读出的部分";
inline constexpr const char16_t* kCompareShortPartial = u"；部分";
inline constexpr const char16_t* kCompareRunning = u"正在比较……";
inline constexpr const char16_t* kCompareFailed = u"无法比较：快照文件已不存在";
inline constexpr const char16_t* kChangeCounter = u"第 %1/%2 处修改";
inline constexpr const char16_t* kQuit = u"退出";
inline constexpr const char16_t* kWrappedToFirst = u"已回到第一处";
inline constexpr const char16_t* kWrappedToLast = u"已回到最后一处";
inline constexpr const char16_t* kOldestSnapshot = u"这是最早的版本";
} // namespace window_text

} // namespace wenlocke
