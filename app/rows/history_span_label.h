// The label beside the two history settings that says how much history they keep (see
// app/history_span.h), kept up to date as the user types and as notebooks are chosen.
#pragma once

#include <QObject>

#include <string>
#include <vector>

class QLabel;

namespace wenlocke {

class MainWindow;

class HistorySpanLabel : public QObject {
    Q_OBJECT
public:
    explicit HistorySpanLabel(MainWindow& window);

    QLabel* Label = nullptr;
    // Recomputes the text from the fields and the snapshot list.
    void Update();
    // Stops following the controls (event filters and signals); the window calls it before its
    // base class closes it and deletes the controls, since both read the window's members.
    void StopWatching();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<std::string> SnapshotStamps() const;
    void PlaceBesideCapacityNote();

    MainWindow& m_window;
};

} // namespace wenlocke
