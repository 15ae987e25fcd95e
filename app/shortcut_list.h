// 快捷键 (F1, Ctrl+?): every key the window answers and every entry of its menus, in a table.
// The rows are read from the window's actions, shortcuts and menus as they are when it opens,
// so a key added or changed anywhere in the window shows there without being listed twice.
// Keys that controls read themselves (moving the focus, the context menu key, Ctrl+wheel) are
// the few rows written here.
#pragma once

#include <QObject>
#include <QString>

#include <vector>

class QAction;
class QDialog;
class QTableWidget;

namespace wenlocke {

class MainWindow;

struct ShortcutRow {
    QString keys;  // as the keyboard shows them; several ways are joined by " / "
    QString what;  // what the key or entry does
    QString where; // where it works: the whole window or the menu holding the entry
};

// The rows for WINDOW: window-wide keys first, then each menu's entries, then the keys read by
// the controls themselves.
std::vector<ShortcutRow> WindowShortcuts(const MainWindow& window);

class ShortcutList : public QObject {
    Q_OBJECT
public:
    explicit ShortcutList(MainWindow& window);

    // Opens the table, read anew from the window.
    void Show();

    QAction* ShowAction = nullptr;
    QDialog* Dialog = nullptr;
    QTableWidget* Table = nullptr;

private:
    void CreateDialog();
    void Fill();

    MainWindow& m_window;
};

} // namespace wenlocke
