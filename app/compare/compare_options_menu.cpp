/*
 * Adds the comparison options to a menu and converts between its checked entries and
 * CompareOptions. There are three independent checkable entries, plus a submenu of units that a
 * QActionGroup keeps exclusive. Checkable wires every entry to report Options() through the
 * callback. SetOptions silences those reports with m_setting while it checks entries, then reports
 * once. GranularityName and GranularityNamed map a granularity to its stored name by the same
 * index.
 */
#include "app/compare/compare_options_menu.h"

#include "app/main_window_texts.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

#include <iterator>

namespace wenlocke {
namespace {

using vellum::compare::CompareOptions;
using vellum::compare::Granularity;

constexpr const char* kGranularityNames[] = {"standard", "char", "word", "paragraph"};
constexpr const char16_t* kGranularityTexts[] = {window_text::kMenuByStandard, window_text::kMenuByChar,
                                                 window_text::kMenuByWord, window_text::kMenuByParagraph};
// Both tables, and granularity[], are indexed by a Granularity's value, so they have to follow
// that enum's order.
static_assert(std::size(kGranularityNames) == std::size(kGranularityTexts));

} // namespace

CompareOptionsMenu::CompareOptionsMenu(QMenu& menu, Changed changed, QObject* parent)
    : QObject(parent), m_changed(std::move(changed))
{
    menu.addSeparator();
    ignoreSpace = Checkable(menu, window_text::kMenuIgnoreSpace);
    ignoreWidth = Checkable(menu, window_text::kMenuIgnoreWidth);
    ignoreFormat = Checkable(menu, window_text::kMenuIgnoreFormat);
    QMenu* units = menu.addMenu(QString::fromUtf16(window_text::kMenuGranularity));
    auto* group = new QActionGroup(this);
    for (size_t k = 0; k < std::size(kGranularityTexts); ++k) {
        granularity[k] = Checkable(*units, kGranularityTexts[k]);
        group->addAction(granularity[k]);
    }
    // Nothing is checked before this, so this toggle already runs CHANGED once, from within the
    // constructor.
    granularity[0]->setChecked(true);
}

QAction* CompareOptionsMenu::Checkable(QMenu& menu, const char16_t* text)
{
    QAction* action = menu.addAction(QString::fromUtf16(text));
    action->setCheckable(true);
    // Unchecking a unit is its group's doing: only the unit checked hands the options over.
    connect(action, &QAction::toggled, this, [this, action](bool on) {
        // Switching units toggles the old one off and the new one on, and only the "on" toggle
        // reports, so each switch reports once. The ignore entries have no group and report both
        // ways.
        if (!m_setting && (on || !action->actionGroup()))
            m_changed(Options());
    });
    return action;
}

CompareOptions CompareOptionsMenu::Options() const
{
    CompareOptions options;
    options.ignoreSpace = ignoreSpace->isChecked();
    options.ignoreWidth = ignoreWidth->isChecked();
    options.ignoreFormat = ignoreFormat->isChecked();
    // The exclusive group leaves at most one unit checked. With none checked, the granularity
    // keeps CompareOptions' default.
    for (size_t k = 0; k < std::size(granularity); ++k)
        if (granularity[k]->isChecked())
            options.granularity = static_cast<Granularity>(k);
    return options;
}

void CompareOptionsMenu::SetOptions(const CompareOptions& options)
{
    // Without this flag, each setChecked below would report a half-applied set of options.
    m_setting = true;
    ignoreSpace->setChecked(options.ignoreSpace);
    ignoreWidth->setChecked(options.ignoreWidth);
    ignoreFormat->setChecked(options.ignoreFormat);
    granularity[static_cast<size_t>(options.granularity)]->setChecked(true);
    m_setting = false;
    m_changed(Options());
}

const char* GranularityName(Granularity granularity)
{
    return kGranularityNames[static_cast<size_t>(granularity)];
}

Granularity GranularityNamed(const QString& name)
{
    for (size_t k = 0; k < std::size(kGranularityNames); ++k)
        if (name == QLatin1String(kGranularityNames[k]))
            return static_cast<Granularity>(k);
    // Empty or unknown names fall back to Standard.
    return Granularity::Standard;
}

} // namespace wenlocke
