// The snapshot view in VellumEdit1's place: a read-only editor control (TVellumEdit) with the
// window's style sheet RVStyle1, on its Qt widget. It owns the style sheet, the control and the
// widget; the widget goes first, then the control, then the style sheet.
#pragma once

#include "app/snapshot_view.h"
#include "vellum/control/qt/vellum_widget.h"
#include "vellum/control/vellum_edit.h"
#include "vellum/style/rv_style.h"

#include <QPointer>

#include <memory>

namespace wenlocke {

class VellumSnapshotView : public SnapshotView {
public:
    explicit VellumSnapshotView(QWidget* parent);
    ~VellumSnapshotView() override;

    QWidget* Widget() override;
    void ClearDocument() override;
    void RefreshEditors() override;
    bool LoadRvfFile(const std::string& path) override;
    void FormatDocument() override;
    void SelectAll() override;
    bool SelectionExists() override;
    void CopySelection() override;
    void SetListeners(std::function<void()> selectionChanged,
                      std::function<void(const std::string& message)> error) override;
    void SetPopupListener(std::function<void(const QPoint& at)> popup) override;
    vellum::TCustomRVFormattedData* FindDocument() override;
    uint64_t DocumentGeneration() const override;

    vellum::TVellumEdit& Edit() { return *m_edit; }
    vellum::TRVStyle& RVStyle1() { return *m_style; }
    vellum::VellumWidget& View() const { return *m_widget; }

private:
    std::unique_ptr<vellum::TRVStyle> m_style;
    std::unique_ptr<vellum::TVellumEdit> m_edit;
    QPointer<vellum::VellumWidget> m_widget;
};

std::unique_ptr<SnapshotView> MakeVellumSnapshotView(QWidget* parent);

} // namespace wenlocke
