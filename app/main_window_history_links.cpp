// From the history search's summary to a change: the window's comparison with the previous
// snapshot, with a chosen change selected once it is shown.
#include "app/main_window.h"

#include <algorithm>
#include <utility>

namespace wenlocke {

void MainWindow::CompareWithPreviousShowing(int change)
{
    m_changeOnShow = change;
    CompareWithPrevious();
    if (!m_comparisonRunning && !m_comparing)
        m_changeOnShow = -1;
}

void MainWindow::SelectChangeOnShow()
{
    const int change = std::exchange(m_changeOnShow, -1);
    if (change < 0 || m_changeCount == 0)
        return;
    // GoToChange steps from the current change; one before the wanted one (or none) lands on it.
    m_currentChange = std::min(change, m_changeCount - 1) - 1;
    GoToChange(1);
}

} // namespace wenlocke
