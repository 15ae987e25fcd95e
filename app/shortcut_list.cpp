/*
 * Builds the list of the main window's keys and shows it in a table dialog. WindowShortcuts
 * gathers rows from the window's own actions, its QShortcut objects and the entries of its context
 * menus, merging rows that share a key text, and then appends the fixed table of keys the controls
 * read themselves. ShortcutList adds the action that opens the dialog, creates the dialog on its
 * first use and fills the table from WindowShortcuts each time it is shown.
 */
#include "app/shortcut_list.h"

#include "app/main_window.h"

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

#include <map>

namespace wenlocke {
namespace {

const QString kWholeWindow = QStringLiteral("整个窗口");
const QString kSeparator = QStringLiteral(" / ");

// What the keys without a caption of their own do, by their first key.
struct UnnamedKey {
    QKeyCombination key;
    const char16_t* what;
};
// Matched on the first key combination of a sequence only.
constexpr UnnamedKey kUnnamedKeys[] = {
    {Qt::CTRL | Qt::Key_F, u"在打开的快照中查找"},
    {QKeyCombination(Qt::Key_F3), u"查找下一个"},
    {Qt::SHIFT | Qt::Key_F3, u"查找上一个"},
    {Qt::CTRL | Qt::SHIFT | Qt::Key_F, u"搜索全部历史"},
};

// Keys the controls read themselves, not through an action or a shortcut.
struct ControlKey {
    const char16_t* keys;
    const char16_t* what;
    const char16_t* where;
};
// Appended after the merged rows without merging, so keys listed here twice, such as Menu /
// Shift+F10, give two rows.
constexpr ControlKey kControlKeys[] = {
    {u"Ctrl+Tab / F6", u"焦点移到下一个区域", u"整个窗口"},
    {u"Ctrl+Shift+Tab / Shift+F6", u"焦点移到上一个区域", u"整个窗口"},
    {u"Esc", u"离开比较或查找栏，再回到历史记录", u"快照内容"},
    {u"Ctrl+滚轮", u"缩放快照内容", u"快照内容"},
    {u"Menu / Shift+F10", u"打开右键菜单", u"快照内容"},
    {u"Enter", u"展开光标所在的“未修改的 N 段”（只看修改时，单击亦可）", u"快照内容"},
    {u"Menu / Shift+F10", u"打开当前行的右键菜单", u"列表"},
    {u"Ctrl+Up / Ctrl+Down", u"移动当前行但不打开它", u"快照列表"},
    {u"Right / Left", u"展开或折叠会话（按会话分组时）", u"快照列表"},
    {u"Tab / Shift+Tab", u"在设置的输入框和按钮之间移动", u"设置"},
    {u"Enter", u"比较删除这段文字的那次保存", u"消失的段落"},
    {u"Ctrl+C", u"复制原来的段落（带格式）", u"消失的段落"},
};

// The window's own actions: not those of its tool windows, whose keys work only there.
bool OwnAction(const QAction& action, const MainWindow& window)
{
    const auto* owner = qobject_cast<const QWidget*>(action.parent());
    // An action with no widget parent counts as the window's own.
    return !owner || owner->window() == &window;
}

QString KeysOf(const QList<QKeySequence>& keys)
{
    QStringList texts;
    for (const QKeySequence& key : keys)
        texts << key.toString(QKeySequence::NativeText);
    return texts.join(kSeparator);
}

QString UnnamedWhat(const QKeySequence& key)
{
    for (const UnnamedKey& entry : kUnnamedKeys)
        if (!key.isEmpty() && key[0] == entry.key)
            return QString::fromUtf16(entry.what);
    return QString();
}

// An action's caption without its mnemonic marks and without the key a menu entry shows after
// a tab.
QString CaptionOf(const QAction& action)
{
    QString text = action.text().section(u'\t', 0, 0);
    // Removes each & not followed by another &; "&&" becomes "&", and "&Open\tCtrl+O" becomes
    // "Open".
    text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    return text;
}

// The menus of the window with the names a user knows them by.
std::vector<std::pair<QString, QList<QAction*>>> Menus(const MainWindow& window)
{
    std::vector<std::pair<QString, QList<QAction*>>> menus;
    if (window.Parts().viewMenu)
        menus.emplace_back(QStringLiteral("快照内容的右键菜单"), window.Parts().viewMenu->actions());
    if (window.Parts().snapshotMenu)
        menus.emplace_back(QStringLiteral("历史记录的右键菜单"), window.Parts().snapshotMenu->actions());
    // The group list counts as a menu only when its context menu is built from its actions.
    if (window.Parts().groupList->contextMenuPolicy() == Qt::ActionsContextMenu)
        menus.emplace_back(QStringLiteral("分组的右键菜单"), window.Parts().groupList->actions());
    return menus;
}

class RowCollector {
public:
    void AddKeyed(const QString& keys, const QString& what, const QString& where)
    {
        // Rows are merged by their key text exactly as shown.
        const auto found = m_byKeys.find(keys);
        if (found == m_byKeys.end()) {
            m_byKeys.emplace(keys, m_rows.size());
            m_rows.push_back({keys, what, where});
            return;
        }
        ShortcutRow& row = m_rows[found->second];
        // The first non-empty caption stays; later ones are dropped.
        if (row.what.isEmpty())
            row.what = what;
        // Places are joined with 、 unless already present, for example 整个窗口、快照内容的右键菜单; the check
        // is a substring match.
        if (!row.where.contains(where))
            row.where += QStringLiteral("、") + where;
    }
    // Entries without keys are never merged.
    void AddEntry(const QString& what, const QString& where) { m_rows.push_back({QString(), what, where}); }
    std::vector<ShortcutRow> Take() { return std::move(m_rows); }

private:
    std::vector<ShortcutRow> m_rows;
    std::map<QString, size_t> m_byKeys;
};

} // namespace

std::vector<ShortcutRow> WindowShortcuts(const MainWindow& window)
{
    RowCollector rows;
    for (const QAction* action : window.findChildren<QAction*>()) {
        if (action->shortcuts().isEmpty() || !OwnAction(*action, window))
            continue;
        const QString caption = CaptionOf(*action);
        // The edit actions keep their English captions for the actions' own use; their menu
        // entries below give the names a user sees.
        const bool english = !caption.isEmpty() && caption.front().unicode() < 0x80;
        rows.AddKeyed(KeysOf(action->shortcuts()),
                      caption.isEmpty() || english ? UnnamedWhat(action->shortcuts().front()) : caption, kWholeWindow);
    }
    for (const QShortcut* shortcut : window.findChildren<QShortcut*>())
        rows.AddKeyed(KeysOf({shortcut->key()}), UnnamedWhat(shortcut->key()), kWholeWindow);
    for (const auto& [menu, actions] : Menus(window)) {
        for (const QAction* action : actions) {
            if (action->isSeparator())
                continue;
            // A menu entry shows its key after a tab, or has the action's own.
            QString keys = action->text().section(u'\t', 1);
            if (keys.isEmpty())
                keys = KeysOf(action->shortcuts());
            if (keys.isEmpty())
                rows.AddEntry(CaptionOf(*action), menu);
            else
                rows.AddKeyed(keys, CaptionOf(*action), menu);
        }
    }
    std::vector<ShortcutRow> result = rows.Take();
    for (const ControlKey& key : kControlKeys)
        result.push_back({QString::fromUtf16(key.keys), QString::fromUtf16(key.what), QString::fromUtf16(key.where)});
    return result;
}

ShortcutList::ShortcutList(MainWindow& window) : QObject(&window), m_window(window)
{
    // The action belongs to the window, and the window-wide context makes its four keys work
    // wherever focus is in the window.
    ShowAction = new QAction(QStringLiteral("快捷键"), &window);
    ShowAction->setShortcuts({QKeySequence(Qt::Key_F1), QKeySequence(Qt::CTRL | Qt::Key_Question),
                              QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Question),
                              QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Slash)});
    ShowAction->setShortcutContext(Qt::WindowShortcut);
    window.addAction(ShowAction);
    connect(ShowAction, &QAction::triggered, this, &ShortcutList::Show);
}

void ShortcutList::Show()
{
    // The dialog is created once; each Show fills the table again, so it lists the keys that exist
    // at that moment.
    if (!Dialog)
        CreateDialog();
    Fill();
    Dialog->show();
    Dialog->raise();
    Dialog->activateWindow();
    Table->setFocus();
}

void ShortcutList::CreateDialog()
{
    Dialog = new QDialog(&m_window);
    Dialog->setWindowTitle(QStringLiteral("快捷键"));
    auto* layout = new QVBoxLayout(Dialog);
    Table = new QTableWidget(0, 3, Dialog);
    Table->setHorizontalHeaderLabels({QStringLiteral("按键"), QStringLiteral("功能"), QStringLiteral("位置")});
    Table->setAccessibleName(QStringLiteral("快捷键"));
    Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Table->setSelectionBehavior(QAbstractItemView::SelectRows);
    Table->verticalHeader()->hide();
    Table->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(Table);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, Dialog);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("关闭"));
    connect(buttons, &QDialogButtonBox::rejected, Dialog, &QDialog::reject);
    layout->addWidget(buttons);
    // Wide enough for the longest rows, within the screen the window is on.
    QSize size(860, 520);
    if (const QScreen* screen = m_window.screen())
        size = size.boundedTo(screen->availableGeometry().size() - QSize(40, 40));
    Dialog->resize(size);
}

void ShortcutList::Fill()
{
    const std::vector<ShortcutRow> rows = WindowShortcuts(m_window);
    // Setting the row count drops rows left from an earlier fill; the table owns the new items.
    Table->setRowCount(int(rows.size()));
    for (int i = 0; i < int(rows.size()); ++i) {
        Table->setItem(i, 0, new QTableWidgetItem(rows[size_t(i)].keys));
        Table->setItem(i, 1, new QTableWidgetItem(rows[size_t(i)].what));
        Table->setItem(i, 2, new QTableWidgetItem(rows[size_t(i)].where));
    }
    Table->resizeColumnsToContents();
}

} // namespace wenlocke
