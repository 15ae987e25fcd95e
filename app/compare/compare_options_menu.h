// The comparison's options in the view's menu: 忽略空白, 忽略全角半角 and 忽略格式 (checkable) and
// 比较单位 (默认, 按字, 按词, 按段, one of them checked). A change hands the options over, so that
// the window sets them on the display and makes the comparison shown again; the window's memory
// reads and restores them.
#pragma once

#include "vellum/compare/compare_options.h"

#include <QObject>

#include <functional>

class QAction;
class QMenu;

namespace wenlocke {

class CompareOptionsMenu : public QObject {
    Q_OBJECT
public:
    using Changed = std::function<void(const vellum::compare::CompareOptions&)>;

    // Adds the entries to the end of MENU; CHANGED runs after each change the user makes.
    CompareOptionsMenu(QMenu& menu, Changed changed, QObject* parent);

    vellum::compare::CompareOptions Options() const;
    // Checks the entries OPTIONS names and hands them over, as the user's change would.
    void SetOptions(const vellum::compare::CompareOptions& options);

    QAction* ignoreSpace = nullptr;
    QAction* ignoreWidth = nullptr;
    QAction* ignoreFormat = nullptr;
    // By Granularity's order: 默认, 按字, 按词, 按段.
    QAction* granularity[4] = {};

private:
    QAction* Checkable(QMenu& menu, const char16_t* text);

    Changed m_changed;
    bool m_setting = false;
};

// The names the memory file keeps a granularity by, and back (the standard one for any other).
const char* GranularityName(vellum::compare::Granularity granularity);
vellum::compare::Granularity GranularityNamed(const QString& name);

} // namespace wenlocke
