// A read-only edit with the control's style, shown by a VellumWidget that fills a 400 x 300
// window: the setting the widget tests drive with real Qt events.
#pragma once

#include "tests/platform/qt_test_app.h"
#include "vellum/control/qt/vellum_widget.h"
#include "vellum/control/vellum_edit.h"
#include "vellum_test_util.h"

#include <QVBoxLayout>
#include <QWidget>

#include <memory>

namespace vellum::testing {

// Makes WINDOW around a new widget showing EDIT (not yet shown) and answers the widget.
inline VellumWidget* MakeWidgetWindow(TRVStyle& style, TVellumEdit& edit, std::unique_ptr<QWidget>& window)
{
    platform::testing::EnsureQtApplication();
    SetupControlStyle(style);
    edit.SetStyle(&style);
    edit.SetReadOnly(true);
    window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window.get());
    auto* view = new VellumWidget(edit, window.get());
    layout->addWidget(view);
    window->resize(400, 300);
    edit.Loaded();
    return view;
}

} // namespace vellum::testing
