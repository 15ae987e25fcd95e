/*
 * Answers --help and --version without starting anything else. ImmediateAnswer walks the arguments
 * in order and returns the first of the two it meets: the help text, or the program name followed
 * by the version and a newline. kProgramHelp holds the window program's help.
 */
#include "core/program_info.h"

namespace wenlocke {

const char* ProgramVersion()
{
    return WENLOCKE_VERSION;
}

const char kProgramHelp[] =
    "用法：wenlocke [数据文件夹] [--select 组,记事本,快照] [--new-window] [--screenshot 图片.png [--compare]]\n"
    "浏览记事本的历史保存：选择分组、记事本和保存时间，只读查看当时保存的内容，\n"
    "选择、复制或另存为文件，并修改两项历史保存设置。\n"
    "\n"
    "数据文件夹：绝对路径直接使用；相对路径在当前文件夹下存在时相对于当前文件夹，\n"
    "否则相对于程序所在的文件夹。不给数据文件夹时打开上次的数据文件夹（若仍是数据文件夹），\n"
    "否则列表为空，可按 Ctrl+O 选择文件夹，或把文件夹拖到窗口上。按 F1 查看全部快捷键。\n"
    "程序已在运行时，再次启动会把数据文件夹和 --select 交给已打开的窗口并把它带到前面，然后退出。\n"
    "\n"
    "选项：\n"
    "  --select G,N,S     窗口打开后依次选中第 G 个分组、第 N 个记事本、第 S 个快照（从 0 数起）\n"
    "  --new-window       另开一个窗口，不交给已打开的窗口；这个窗口不写入记住的设置\n"
    "  --screenshot 文件  把窗口画成 PNG 图片后退出（没有显示器时也可用）\n"
    "  --compare          截图前把打开的快照与上一个版本比较（须与 --screenshot 同用）\n"
    "  --help             显示本帮助后退出\n"
    "  --version          显示版本后退出\n";

std::optional<std::string> ImmediateAnswer(const std::vector<std::string>& args, const char* program,
                                           const char* help)
{
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help")
            return std::string(help);
        if (arg == "--version")
            return std::string(program) + ' ' + ProgramVersion() + '\n';
        // The argument after these options is skipped, so in "--screenshot --help" the word
        // "--help" is read as the file name and not as the option.
        if (arg == "--screenshot" || arg == "--select")
            ++i;
    }
    return std::nullopt;
}

} // namespace wenlocke
