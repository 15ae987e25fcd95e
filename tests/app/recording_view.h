// A stand-in for the snapshot view that records what the window asks of it, so that the
// window's opening steps can be checked on files that are not documents.
#pragma once

#include "app/view/snapshot_view.h"

#include <QFrame>

#include <string>
#include <vector>

namespace wenlocke::testing {

class RecordingView : public QFrame, public SnapshotView {
public:
    explicit RecordingView(QWidget* parent) : QFrame(parent) { setFocusPolicy(Qt::StrongFocus); }

    QWidget* Widget() override { return this; }
    void ClearDocument() override
    {
        calls.push_back("clear");
        m_loadedPath.clear();
    }
    void RefreshEditors() override { calls.push_back("refresh"); }
    bool LoadRvfFile(const std::string& path) override
    {
        calls.push_back("load " + path);
        m_loadedPath = path;
        return true;
    }
    void FormatDocument() override { calls.push_back("format"); }
    void SelectAll() override
    {
        calls.push_back("selectall");
        selected = true;
    }
    bool SelectionExists() override { return selected; }
    void CopySelection() override { calls.push_back("copy"); }
    void SetListeners(std::function<void()> selectionChanged, std::function<void(const std::string&)>) override
    {
        onSelection = std::move(selectionChanged);
    }

    void SetZoom(double z) override { zoom = z; }
    void SetDarkPage(bool dark) override { darkPage = dark; }
    int ScrollTop() const override { return scrollTop; }
    void ScrollToTop(int top) override { scrollTop = top; }

    // The file of the last LoadRvfFile since the last ClearDocument; empty when none.
    const std::string& LoadedPath() const { return m_loadedPath; }
    std::vector<std::string> calls;
    bool selected = false;
    double zoom = 1.0;
    int scrollTop = 0;
    bool darkPage = false;
    std::function<void()> onSelection;

private:
    std::string m_loadedPath;
};

inline SnapshotViewFactory RecordingViewFactory()
{
    return [](QWidget* parent) { return std::make_unique<RecordingView>(parent); };
}

} // namespace wenlocke::testing
